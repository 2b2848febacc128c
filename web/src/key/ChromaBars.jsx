// "Notes heard": the twelve pitch-class levels as bars, C to B, each as a
// share of the loudest; with a result, its tonic and scale marked.
import { isMinorKey, keyName } from '../music/keys.js';
import { pitchNames } from '../music/notes.js';
import { scaleById, scalePitchClasses } from '../music/scales.js';
import { scaleNoteNames } from '../music/spelling.js';

const resultScale = (index) => scaleById(isMinorKey(index) ? 'minor' : 'major');

export function ChromaBars({ levels, resultIndex = null }) {
  const loudest = Math.max(0.000001, ...levels);
  const tonic = resultIndex === null ? null : resultIndex % 12;
  const inScale = tonic === null ? null : new Set(scalePitchClasses(tonic, resultScale(resultIndex).steps));
  const role = (pc) => (tonic === null ? '' : pc === tonic ? ' is-tonic' : inScale.has(pc) ? ' is-in' : ' is-out');
  return (
    <div className="chroma">
      <h3 className="chroma__title">Notes heard</h3>
      {tonic !== null && (
        <div className="chroma__legend">
          <span className="chroma__swatch is-tonic">Tonic</span>
          <span className="chroma__swatch is-in">In {keyName(resultIndex)}</span>
          <span className="chroma__swatch is-out">Outside it</span>
        </div>
      )}
      <div className="chroma__bars">
        {pitchNames.map((name, pc) => {
          const percent = Math.round((levels[pc] / loudest) * 100);
          return (
            <div key={name} className={`chroma__col${name.includes('#') ? ' chroma__col--sharp' : ''}${role(pc)}`}>
              <span className="chroma__value">{percent}</span>
              <div className="chroma__track">
                <div className={`chroma__fill${role(pc)}`} style={{ height: `${percent}%` }} />
              </div>
              <span className="chroma__note">{name}</span>
            </div>
          );
        })}
      </div>
      {tonic !== null && (
        <p className="chroma__scale">
          {keyName(resultIndex)}: {scaleNoteNames(tonic, resultScale(resultIndex)).join(' · ')}
        </p>
      )}
    </div>
  );
}
