// A piano roll of what a tab will write, with a playhead that follows an
// audition. The playhead touches existing elements directly on each frame
// rather than re-rendering the roll.
import { useEffect, useId, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { isBlackKey, noteName, pitchClass } from '../music/notes.js';
import {
  DEFAULT_MEASURED_HEIGHT, ROLL_WIDTH, beatLines, beatToX, isC, laneLabels, laneName, nextMeasuredHeight,
  noteBars, pitchRange, pitchRows, rulerItems, usedPitches,
} from './clipGeometry.js';

const NONE = Object.freeze([]);

function useMeasuredHeight(ref) {
  const [height, setHeight] = useState(DEFAULT_MEASURED_HEIGHT);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return undefined;
    const take = (value) => setHeight((last) => nextMeasuredHeight(last, value));
    take(element.getBoundingClientRect().height);
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver((entries) => take(entries[0]?.contentRect.height ?? 0));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return height;
}

function prefersReducedMotion() {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

function sounding(notes, beat) {
  return new Set(notes
    .filter((note) => note.mute !== true && note.start <= beat && beat < note.start + note.duration)
    .map((note) => note.pitch));
}

// Drives the head and the is-playing marks from the playhead record.
function usePlayhead({ playhead, length, segments, headRef, chordRefs, cellRefs }) {
  useEffect(() => {
    const marked = new Set();
    const clearMarks = () => {
      for (const element of marked) element.classList.remove('is-playing');
      marked.clear();
    };
    if (!playhead) return clearMarks;
    const still = prefersReducedMotion();
    const notes = playhead.notes ?? NONE;
    let frame = 0;
    const step = () => {
      const beat = ((performance.now() - playhead.since) / 60000) * playhead.tempo;
      if (!(beat < length)) {
        clearMarks();
        return;
      }
      if (!still && headRef.current) {
        headRef.current.style.transform = `translateX(${Math.min(100, (100 * beat) / length)}%)`;
      }
      const playing = new Set();
      segments.forEach((segment, i) => {
        const button = chordRefs.current[i];
        if (button && segment.start <= beat && beat < segment.start + segment.length) playing.add(button);
      });
      for (const pitch of sounding(notes, beat)) {
        for (const cell of cellRefs.current.get(pitch) ?? []) playing.add(cell);
      }
      for (const element of marked) if (!playing.has(element)) element.classList.remove('is-playing');
      for (const element of playing) element.classList.add('is-playing');
      marked.clear();
      for (const element of playing) marked.add(element);
      frame = requestAnimationFrame(step);
    };
    step();
    return () => {
      cancelAnimationFrame(frame);
      clearMarks();
    };
  }, [playhead, length, segments, headRef, chordRefs, cellRefs]);
}

function KeysColumn({ rows, used, rowPixels, register }) {
  return (
    <div className="clip__keys" aria-hidden="true">
      {rows.map(({ pitch }) => {
        const name = noteName(pitch);
        const black = isBlackKey(pitch);
        const seam = pitchClass(pitch) === 4 || pitchClass(pitch) === 11;
        const showName = isC(pitch) || (!black && rowPixels >= 14);
        const className = `clip__key${black ? ' clip__key--black' : ''}${seam ? ' clip__key--seam' : ''}${used.has(pitch) ? ' is-used' : ''}`;
        return (
          <div key={pitch} ref={register(pitch)} className={className} title={name}>
            {showName && <span className="clip__key-name">{name}</span>}
          </div>
        );
      })}
    </div>
  );
}

function PadColumn({ rows, lanes, used, rowPixels, register }) {
  return (
    <div className="clip__pads">
      {rows.map(({ pitch, dark }, index) => {
        const name = pitch === null ? '' : laneName(lanes, pitch) ?? noteName(pitch);
        const className = `clip__pad${dark ? ' clip__pad--dark' : ''}${pitch !== null && used.has(pitch) ? ' is-used' : ''}`;
        return (
          <div key={pitch ?? `empty-${index}`} ref={pitch === null ? undefined : register(pitch)} className={className} title={name || undefined}>
            {rowPixels >= 10 && <span className="clip__pad-name">{name}</span>}
          </div>
        );
      })}
    </div>
  );
}

export function ClipPreview({
  notes = NONE, length, beatsPerBar = 4, height = 96, names = false, label, segments = NONE, lanes, marks = NONE,
  playhead, keys = false, chordLane = false, onSegment, padColumn = false,
}) {
  const rollRef = useRef(null);
  const headRef = useRef(null);
  const chordRefs = useRef([]);
  const cellRefs = useRef(new Map());
  const gradientId = `clip-note-${useId().replace(/:/g, '')}`;
  const measuredHeight = useMeasuredHeight(rollRef);

  const range = useMemo(() => pitchRange(notes, { keys, padColumn, measuredHeight }), [notes, keys, padColumn, measuredHeight]);
  const rows = useMemo(() => pitchRows(notes, range, padColumn), [notes, range, padColumn]);
  const bars = useMemo(() => noteBars(notes, rows, { length, height, padColumn, lanes }), [notes, rows, length, height, padColumn, lanes]);
  const used = useMemo(() => usedPitches(notes), [notes]);
  const rowHeight = height / rows.length;
  const rowPixels = measuredHeight / rows.length;

  const register = (pitch) => (element) => {
    const cells = cellRefs.current;
    if (element) cells.set(pitch, [...(cells.get(pitch) ?? []), element]);
  };
  cellRefs.current = new Map();

  usePlayhead({ playhead, length, segments, headRef, chordRefs, cellRefs });

  const showKeys = keys && !padColumn;
  const showPads = padColumn && lanes != null;
  const showLanes = lanes != null && !padColumn;
  const percent = (beat) => (beatToX(beat, length) / ROLL_WIDTH) * 100;
  const ruler = rulerItems({ length, beatsPerBar, segments, marks, chordLane });
  const spans = ruler.filter((item) => item.kind === 'segment');
  const ticks = (items) => items.map((item, i) => (
    <span
      key={i}
      className={`clip__tick clip__tick--${item.kind}`}
      style={{ left: `${item.left}%`, ...(item.width === undefined ? {} : { width: `${item.width}%` }) }}
    >
      {item.text}
    </span>
  ));

  // Ruler, segment labels and chord lane sit above the roll and the lane
  // labels and note names beside it, so none of them covers a note.
  return (
    <figure className="clip" aria-label={label}>
      <div className="clip__ruler" aria-hidden="true">{ticks(ruler.filter((item) => item.kind !== 'segment'))}</div>
      {spans.length > 0 && <div className="clip__ruler clip__ruler--segments" aria-hidden="true">{ticks(spans)}</div>}
      {chordLane && segments.length > 0 && (
        <div className="clip__chords">
          {segments.map((segment, i) => (
            <button
              key={i}
              ref={(element) => { chordRefs.current[i] = element; }}
              type="button"
              className="clip__chord"
              style={{ left: `${percent(segment.start)}%`, width: `${percent(segment.length)}%` }}
              title={onSegment ? `Hear ${segment.label}` : segment.label}
              disabled={!onSegment}
              onClick={onSegment ? () => onSegment(i) : undefined}
            >
              {segment.label}
            </button>
          ))}
        </div>
      )}
      <div className="clip__body">
        {showLanes && (
          <div className="clip__lanes" aria-hidden="true">
            {laneLabels(rows, lanes, measuredHeight).map((lane) => (
              <span key={lane.pitch} className="clip__lane" style={{ top: `${lane.y}px` }}>{lane.name}</span>
            ))}
          </div>
        )}
        {showKeys && <KeysColumn rows={rows} used={used} rowPixels={rowPixels} register={register} />}
        {showPads && <PadColumn rows={rows} lanes={lanes} used={used} rowPixels={rowPixels} register={register} />}
        <div ref={rollRef} className="clip__roll">
          <svg className="clip__svg" viewBox={`0 0 ${ROLL_WIDTH} ${height}`} preserveAspectRatio="none" aria-hidden="true">
            <defs>
              <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
                <stop className="clip__stop clip__stop--top" offset="0" />
                <stop className="clip__stop clip__stop--bottom" offset="1" />
              </linearGradient>
            </defs>
            {rows.map((row, i) => row.dark && (
              <rect key={`row-${i}`} className="clip__row clip__row--dark" x="0" y={i * rowHeight} width={ROLL_WIDTH} height={rowHeight} />
            ))}
            {showKeys && rows.map((row, i) => isC(row.pitch) && (
              <line key={`c-${i}`} className="clip__line clip__line--c" x1="0" x2={ROLL_WIDTH} y1={i * rowHeight} y2={i * rowHeight} />
            ))}
            {beatLines(length, beatsPerBar).map((line) => (
              <line key={`beat-${line.beat}`} className={`clip__line ${line.bar ? 'clip__line--bar' : 'clip__line--beat'}`} x1={line.x} x2={line.x} y1="0" y2={height} />
            ))}
            {marks.map((mark, i) => {
              const x = beatToX(mark.beat, length);
              return <line key={`mark-${i}`} className="clip__line clip__line--mark" x1={x} x2={x} y1="0" y2={height} />;
            })}
            {bars.map((bar, i) => (
              <rect
                key={`note-${i}`}
                className={`clip__note${bar.muted ? ' clip__note--muted' : ''}`}
                x={bar.x} y={bar.y} width={bar.width} height={bar.height} rx="1.5"
                fill={`url(#${gradientId})`} opacity={bar.opacity}
              >
                <title>{bar.title}</title>
              </rect>
            ))}
          </svg>
          {playhead && (
            <div ref={headRef} className="clip__head" aria-hidden="true">
              <span className="clip__head-line" />
            </div>
          )}
        </div>
        {names && (
          <div className="clip__names" aria-hidden="true">
            <span className="clip__name clip__name--hi">{noteName(range.hi)}</span>
            <span className="clip__name clip__name--lo">{noteName(range.lo)}</span>
          </div>
        )}
      </div>
    </figure>
  );
}
