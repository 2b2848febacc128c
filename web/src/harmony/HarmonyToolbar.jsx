// The Harmony tab's toolbar: key and scale (with the detected key offered),
// the list filter, how the progression renders, and Hear, Write, Write & play.
import { keyTonic } from '../music/keys.js';
import { barsText } from '../music/meter.js';
import { isMinorLike, scaleById, scales } from '../music/scales.js';
import { Dropdown } from '../widgets/Dropdown.jsx';
import { Segmented } from '../widgets/Segmented.jsx';
import { Toggle } from '../widgets/Toggle.jsx';
import { detectedLabel, differsFrom } from './detectedKey.js';

export const BEAT_CHOICES = Object.freeze([2, 4, 8]);
export const OCTAVE_CHOICES = Object.freeze([-1, 0, 1]);
const OCTAVE_LABELS = ['-1', '0', '+1'];
export const NO_TARGET_TITLE = 'Select a slot on a MIDI track in Live to hear or write';

const scaleOptions = scales.map((s) => ({ value: s.id, label: s.name }));

// The twelve tonics as the working scale's family spells them.
function keyOptions(scaleId) {
  const minor = isMinorLike(scaleById(scaleId).steps) ? 12 : 0;
  return Array.from({ length: 12 }, (_, key) => ({ value: key, label: keyTonic(key + minor) }));
}

function KeyGroup({ harmony, onHarmony, detected }) {
  return (
    <div className="hbar__group">
      <Dropdown value={harmony.key} options={keyOptions(harmony.scaleId)} onChange={(key) => onHarmony({ ...harmony, key })} ariaLabel="Key" prefix="Key" />
      <Dropdown value={harmony.scaleId} options={scaleOptions} onChange={(scaleId) => onHarmony({ ...harmony, scaleId })} ariaLabel="Scale" />
      {differsFrom(detected, harmony) && (
        <button
          type="button"
          className="chip harmony__suggest"
          title={`Use the key ${detected.source}`}
          onClick={() => onHarmony({ key: detected.key, scaleId: detected.scaleId })}
        >
          Use {detectedLabel(detected)}
        </button>
      )}
    </div>
  );
}

function WriteButtons({ render, canWrite, busy, hearing, onHear, onStop, onWrite, destination, beatsPerBar = 4 }) {
  const info = render ? `${render.name} · ${barsText(render.length, beatsPerBar)}, to ${destination}` : '';
  const titles = !canWrite
    ? { hear: NO_TARGET_TITLE, write: NO_TARGET_TITLE, play: NO_TARGET_TITLE }
    : {
      hear: `Play ${render ? render.name : 'it'} once through the target track, without writing it`,
      write: `Write it without playing: ${info}`,
      play: `Write it and play it: ${info}`,
    };
  const write = (play) => onWrite(render.name, render.length, render.notes, play);
  return (
    <div className="panelbar__end">
      {hearing
        ? <button type="button" className="key-button key-button--on" title={titles.hear} onClick={onStop}>Stop</button>
        : <button type="button" className="key-button" title={titles.hear} disabled={!canWrite || !render} onClick={() => onHear(render.notes, render.length)}>Hear</button>}
      <button type="button" className="key-button" title={titles.write} disabled={busy || !render || !canWrite} onClick={() => write(false)}>Write</button>
      <button type="button" className="key-button key-button--primary" title={titles.play} disabled={busy || !render || !canWrite} onClick={() => write(true)}>Write &amp; play</button>
    </div>
  );
}

export function HarmonyToolbar({ harmony, onHarmony, detected, settings, onSettings, ...writes }) {
  const { onlyInKey, beats, bass, octave, feel } = settings;
  return (
    <div className="panelbar">
      <div className="panelbar__start" />
      <div className="hbar" role="toolbar" aria-label="Progression settings">
        <KeyGroup harmony={harmony} onHarmony={onHarmony} detected={detected} />
        <div className="hbar__group" title="Only progressions whose every chord is in the key">
          <Toggle label="In key" value={onlyInKey} onChange={(v) => onSettings({ onlyInKey: v })} />
        </div>
        <div className="hbar__group">
          <span className="hbar__label">Beats</span>
          <Segmented options={BEAT_CHOICES.map(String)} index={BEAT_CHOICES.indexOf(beats)} onChange={(i) => onSettings({ beats: BEAT_CHOICES[i] })} label="Beats per chord" />
        </div>
        <div className="hbar__group">
          <Toggle label="Bass" value={bass} onChange={(v) => onSettings({ bass: v })} />
        </div>
        <div className="hbar__group" title="Move the voicing down or up an octave">
          <span className="hbar__label">Octave</span>
          <Segmented options={OCTAVE_LABELS} index={OCTAVE_CHOICES.indexOf(octave)} onChange={(i) => onSettings({ octave: OCTAVE_CHOICES[i] })} label="Octave" />
        </div>
        <div className="hbar__group">
          <label className="hbar__slider" title="How much the velocities follow the beat and vary">
            <span className="hbar__label">Feel</span>
            <input type="range" min="0" max="1" step="0.05" value={feel} onChange={(e) => onSettings({ feel: Number(e.target.value) })} />
            <span className="hbar__value">{Math.round(feel * 100)}%</span>
          </label>
        </div>
      </div>
      <WriteButtons {...writes} />
    </div>
  );
}
