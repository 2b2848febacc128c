// The Harmony tab: pick a key and scale, browse and filter the progressions,
// build one from the chords of the key, vary it, hear it and write it.
import { useEffect, useMemo, useState } from 'react';
import { diatonicChords } from '../music/diatonic.js';
import { nextSectionSuggestions } from '../music/progressions.js';
import { scaleById } from '../music/scales.js';
import { spellsWithFlats } from '../music/spelling.js';
import { variations } from '../music/variations.js';
import { storageKeys } from '../shell/storage.js';
import { ClipPreview } from '../widgets/ClipPreview.jsx';
import { ChordGrid } from './ChordGrid.jsx';
import { HarmonyToolbar } from './HarmonyToolbar.jsx';
import {
  ALL_STYLES, CHORD_HEAR_BEATS, chordHearNotes, currentProgression, filterProgressions, progressionChords, renderCurrent, shownName,
} from './progressionView.js';
import { ProgressionSide } from './ProgressionSide.jsx';
import { useFoldFlag } from './useFoldFlag.js';
import { workingKeyTonic } from './workingKey.js';

export const defaultSettings = Object.freeze({ onlyInKey: false, octave: 0, beats: 4, bass: true, feel: 0.35 });

const NEXT = [
  ['bass', 'Bass under it', 'Open Generate on a bass line under this progression'],
  ['arp', 'Arp it', 'Open Generate on an arp of this progression'],
  ['lead', 'Lead over it', 'Open Generate on a lead over this progression'],
];

function Variations({ variation, onVariation }) {
  return (
    <div className="chips harmony__variations" role="group" aria-label="Variations">
      <span className="hbar__label">Variations</span>
      {variations.map((v) => (
        <button key={v.id} type="button" className="chip" aria-pressed={v.id === variation} title={v.hint} onClick={() => onVariation(v.id)}>
          {v.label}
        </button>
      ))}
    </div>
  );
}

function Next({ onNext, suggestions, music, flats, onSuggestion }) {
  return (
    <div className="chips harmony__next" role="group" aria-label="Next">
      <span className="hbar__label">Next</span>
      {NEXT.map(([kind, label, title]) => (
        <button key={kind} type="button" className="chip" title={title} onClick={() => onNext(kind)}>{label}</button>
      ))}
      {suggestions.length > 0 && <span className="hbar__label harmony__next-section">For the next section</span>}
      {suggestions.map((p) => {
        const chords = progressionChords(p, music.key, music.scale).map(({ symbol, chord }) => (chord ? shownName(chord, flats) : symbol));
        return (
          <button key={p.id} type="button" className="chip" title={`${p.hint} (${chords.join(' ')})`} onClick={() => onSuggestion(p.id)}>{p.name}</button>
        );
      })}
    </div>
  );
}

export function HarmonyPanel({
  harmony, onHarmony, detected, onWrite, canWrite, busy, hearing, heard, onHear, onStop, destination, onProgression, onNext, beatsPerBar = 4,
}) {
  const [settings, setSettings] = useState(defaultSettings);
  const [variation, setVariation] = useState('original');
  const [style, setStyle] = useState(ALL_STYLES);
  const [sevenths, setSevenths] = useState(false);
  const [yours, setYours] = useState([]);
  const [chosen, setChosen] = useState(null);
  const [search, setSearch] = useState('');
  const [sideOpen, toggleSide] = useFoldFlag(storageKeys.harmonySide);
  const [chordsOpen, toggleChords] = useFoldFlag(storageKeys.harmonyChords);

  const scale = scaleById(harmony.scaleId);
  const { key } = harmony;
  const music = useMemo(() => ({ key, scale }), [key, scale]);
  const flats = spellsWithFlats(key, scale);
  const current = useMemo(() => currentProgression({ yours, chosen, scale, style }), [yours, chosen, scale, style]);
  const { beats, bass, feel, octave, onlyInKey } = settings;
  const render = useMemo(
    () => renderCurrent(current, { key, scale, variation, beats, bass, feel, octave }),
    [current, key, scale, variation, beats, bass, feel, octave],
  );
  const filtered = useMemo(() => filterProgressions({ scale, key, style, onlyInKey, search, flats }), [scale, key, style, onlyInKey, search, flats]);
  const grid = useMemo(() => diatonicChords(key, scale, sevenths), [key, scale, sevenths]);
  const suggestions = useMemo(() => (current ? nextSectionSuggestions(current, scale) : []), [current, scale]);

  useEffect(() => {
    onProgression?.(render ? { name: render.name, render } : null);
  }, [render, onProgression]);

  const hearChord = (chord) => onHear(chordHearNotes(chord), CHORD_HEAR_BEATS);
  const pick = (id) => {
    setChosen(id);
    setVariation('original');
  };
  const segments = render ? render.voicings.map((v) => ({ start: v.start, length: v.duration, label: shownName(v.chord, flats) })) : [];
  const playhead = heard && render && heard.notes === render.notes ? heard : null;

  return (
    <div className={`harmony${sideOpen ? '' : ' harmony--folded'}`}>
      <HarmonyToolbar
        harmony={harmony}
        onHarmony={onHarmony}
        detected={detected}
        settings={settings}
        onSettings={(patch) => setSettings((was) => ({ ...was, ...patch }))}
        render={render}
        canWrite={canWrite}
        busy={busy}
        hearing={hearing}
        onHear={onHear}
        onStop={onStop}
        onWrite={onWrite}
        destination={destination}
        beatsPerBar={beatsPerBar}
      />
      <ProgressionSide
        open={sideOpen}
        onFold={toggleSide}
        current={current}
        yours={yours}
        music={music}
        flats={flats}
        search={search}
        onSearch={setSearch}
        style={style}
        onStyle={setStyle}
        filtered={filtered}
        onPick={pick}
        onClearFilters={() => {
          setSearch('');
          setStyle(ALL_STYLES);
          setSettings((was) => ({ ...was, onlyInKey: false }));
        }}
        onClearYours={() => setYours([])}
        onRemoveYours={(at) => setYours((was) => was.filter((_, i) => i !== at))}
      />
      <div className="harmony__main">
        <ChordGrid
          open={chordsOpen}
          onToggle={toggleChords}
          title={`Chords in ${workingKeyTonic(harmony)} ${scale.name.toLowerCase()}`}
          sevenths={sevenths}
          onSevenths={setSevenths}
          chords={grid}
          flats={flats}
          canHear={canWrite}
          onHear={hearChord}
          onAdd={(chord) => setYours((was) => [...was, chord.roman])}
        />
        <Variations variation={variation} onVariation={setVariation} />
        {render
          ? (
            <ClipPreview
              notes={render.notes}
              length={render.length}
              height={88}
              beatsPerBar={beatsPerBar}
              keys
              chordLane
              segments={segments}
              label={`${render.name}: ${segments.map((s) => s.label).join(', ')}`}
              onSegment={canWrite ? (i) => hearChord(render.voicings[i].chord) : undefined}
              playhead={playhead}
            />
          )
          : <p className="harmony__note">Pick a progression, or build one from the chords in the key.</p>}
        {render && <Next onNext={onNext} suggestions={suggestions} music={music} flats={flats} onSuggestion={(id) => { setYours([]); pick(id); }} />}
      </div>
    </div>
  );
}
