// The short-lived message at the foot of the page, or the slot-taken
// question, which keeps every message away while it is asked.
export function SlotQuestion({ question, onClear }) {
  return (
    <div className="toast toast--ask" role="alertdialog" aria-label="Slot is taken">
      <span className="toast__text">{question.text}</span>
      {question.actions.map((action) => (
        <button
          key={action.label}
          type="button"
          className={`toast__button${action.primary ? ' toast__button--primary' : ''}`}
          onClick={() => {
            onClear();
            action.run();
          }}
        >
          {action.label}
        </button>
      ))}
    </div>
  );
}

export function Toast({ toast, onUndo }) {
  // A write that failed part-way still offers to take back what it wrote.
  const canUndo = toast.undo > 0;
  return (
    <div className={`toast${toast.ok ? '' : ' toast--warn'}`} role="status">
      <span className="toast__text">{toast.text}</span>
      {canUndo && (
        <button type="button" className="toast__button" onClick={() => onUndo(toast)}>Undo</button>
      )}
    </div>
  );
}

export function MessageArea({ question, onClearQuestion, toast, onUndo }) {
  if (question) return <SlotQuestion question={question} onClear={onClearQuestion} />;
  if (toast) return <Toast key={toast.text} toast={toast} onUndo={onUndo} />;
  return null;
}
