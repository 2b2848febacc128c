// One clip a tool wrote: what went where, a roll of it, and hear, undo or
// write it elsewhere.
import { useState } from 'react';
import { ClipPreview } from '../../widgets/ClipPreview.jsx';
import { rewriteCard, undoCard } from '../tools/index.js';
import { removedText, writeCardModel } from './writeCardModel.js';

const messageOf = (error) => (error instanceof Error ? error.message : String(error));

function Button({ label, title, primary, busy, onClick }) {
  return (
    <button type="button" className={`chat__button${primary ? ' chat__button--primary' : ''}`} title={title} disabled={busy} onClick={onClick}>
      {label}
    </button>
  );
}

// actions: {undo, rewrite} (the page's toolbox by default; tests pass their own).
export function WriteCard({ write, removed, note, set, onHear, onChange, actions = { undo: undoCard, rewrite: rewriteCard } }) {
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState('');
  if (!write) return <div className="write-card write-card--removed">{removedText(removed, note, set)}</div>;
  const card = writeCardModel(write, set);
  const run = (action) => async () => {
    setBusy(true);
    setFailure('');
    try {
      await action();
    } catch (error) {
      setFailure(messageOf(error));
    } finally {
      setBusy(false);
    }
  };
  const rewrite = (options) => run(async () => onChange(await actions.rewrite(write, options)));
  const undo = run(async () => {
    const answer = await actions.undo(write);
    onChange(null, answer);
  });
  const errorNote = failure || (!write.ok && !card.taken ? write.error : '');
  const slot = write.slot + 1;
  return (
    <div className={`write-card write-card--${write.ok ? 'ok' : (card.taken ? 'taken' : 'failed')}`}>
      <div className="write-card__head">
        <span className="write-card__status">{card.status}</span>
        <span className="write-card__title">{card.title}</span>
      </div>
      <div className="write-card__subtitle">{card.subtitle}</div>
      {card.chords.length > 0 && (
        <ol className="write-card__chords" aria-label="Chords">
          {card.chords.map((chord) => <li key={`${chord.bar}${chord.name}`}><b>{chord.name}</b> <span>{chord.bar}</span></li>)}
        </ol>
      )}
      {card.notes.length > 0 && (
        <ClipPreview notes={card.notes} length={write.length} beatsPerBar={card.barBeats} height={96} keys={!card.drums} padColumn={card.drums} />
      )}
      <div className="write-card__foot">
        {errorNote && <p className="write-card__error" role="alert">{errorNote}</p>}
        {card.notes.length > 0 && (
          <Button label="Hear" title={`Play it once through ${card.trackName}, without writing it`} busy={busy}
            onClick={() => onHear(write.track, card.notes, write.length)} />
        )}
        {write.ok && card.session && (
          <Button label="Undo" title="Undo this write only: remove the clip, or put back what it replaced" busy={busy} onClick={undo} />
        )}
        {card.taken && (
          <Button label={`Replace slot ${slot}…`} title={`Write over ${card.held ? `"${card.held}"` : 'the clip'} in slot ${slot}`} busy={busy}
            onClick={rewrite({ replace: true })} />
        )}
        {card.taken && card.emptySlot !== null && (
          <Button label={`Write to empty slot ${card.emptySlot + 1}`} primary busy={busy} onClick={rewrite({ slot: card.emptySlot })} />
        )}
        {!write.ok && !card.taken && card.session && <Button label="Try again" primary busy={busy} onClick={rewrite({})} />}
      </div>
    </div>
  );
}
