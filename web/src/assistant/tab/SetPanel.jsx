// The Assistant's side panel, "In your set": where a write goes, the song's
// key, tempo and time, the clips written in this chat, and who answers.
import { trackOf } from '../../liveOps/setModel.js';

function writtenPlace(write, set) {
  const name = trackOf(set, write.track)?.name || `Track ${write.track + 1}`;
  return typeof write.slot === 'number' ? `${name} · slot ${write.slot + 1}` : name;
}

export function SetPanel({ set, targetLabel, workingKey, written, who }) {
  const tempo = set?.tempo > 0 ? `${set.tempo.toFixed(1)} BPM` : '–';
  const time = `${set?.sigNum > 0 ? set.sigNum : 4}/${set?.sigDen > 0 ? set.sigDen : 4}`;
  return (
    <div className="set-panel" aria-label="In your set">
      <h3 className="set-panel__title">In your set</h3>
      <section>
        <h4>Working on</h4>
        <p className="set-panel__target">{targetLabel || 'Select a slot in Live'}</p>
      </section>
      <section>
        <h4>Musical context</h4>
        <dl className="set-panel__context">
          <dt>Key</dt><dd>{workingKey}</dd>
          <dt>Tempo</dt><dd>{tempo}</dd>
          <dt>Time</dt><dd>{time}</dd>
        </dl>
      </section>
      <section>
        <h4>Written in this chat</h4>
        {written.length === 0
          ? <p className="set-panel__empty">Nothing yet. Hear a card first, then write it.</p>
          : (
            <ul className="set-panel__written">
              {written.map((write) => <li key={write.id}><b>{write.name || 'Clip'}</b> <span>{writtenPlace(write, set)}</span></li>)}
            </ul>
          )}
      </section>
      <p className="set-panel__who">
        <span className={`set-panel__dot${who.ready ? ' set-panel__dot--ready' : ''}`} aria-hidden="true" />
        {who.text}
      </p>
    </div>
  );
}
