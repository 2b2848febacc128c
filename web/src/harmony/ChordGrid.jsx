// The chords of the working key under a disclosure button: each one heard on
// a click, and added to your progression with its "+".
import { Toggle } from '../widgets/Toggle.jsx';
import { shownName } from './progressionView.js';

const NO_TARGET = 'Select a slot on a MIDI track in Live to hear chords';

export function ChordGrid({ open, onToggle, title, sevenths, onSevenths, chords, flats, canHear, onHear, onAdd }) {
  return (
    <div className="harmony__chords">
      <div className="harmony__chords-head">
        <button type="button" className="harmony__disclosure" aria-expanded={open} onClick={onToggle}>
          <span className="harmony__disclosure-mark" aria-hidden="true">{open ? '▾' : '▸'}</span>
          {title}
        </button>
        {open && (
          <>
            <span className="harmony__hint">Click to hear, + to build your own</span>
            <Toggle label="7ths" value={sevenths} onChange={onSevenths} />
          </>
        )}
      </div>
      {open && (
        <div className="chord-grid">
          {chords.map((chord) => (
            <div key={chord.roman} className="chord-cell">
              <button
                type="button"
                className="chip chord-cell__chord"
                title={canHear ? `Hear ${chord.name} on the target track` : NO_TARGET}
                disabled={!canHear}
                onClick={() => onHear(chord)}
              >
                <span className="chord-cell__roman">{chord.roman}</span>
                <span className="chord-cell__name">{shownName(chord, flats)}</span>
              </button>
              <button type="button" className="chip chord-cell__add" title={`Add ${chord.name} (${chord.roman}) to your progression`} onClick={() => onAdd(chord)}>+</button>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
