import { openDebugFolder } from '../bridge/wrappers.js';

export function DebugNote({ note }) {
  return (
    <div className="debug-note" role="status">
      <span className="debug-note__text">{note.text}</span>
      {note.dir && (
        <>
          <span className="debug-note__dir">{note.dir}</span>
          <button type="button" className="debug-note__open" onClick={() => openDebugFolder(note.dir)}>Open folder</button>
        </>
      )}
    </div>
  );
}
