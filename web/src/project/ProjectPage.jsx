// The settings dialog's Project page: where the open set is saved, the ways
// to find it and open its folders, and the two notes editors.
import { useEffect, useId, useState } from 'react';
import { howTexts, openProjectFolder, readProjectFile, writeProjectFile } from './projectLocation.js';
import { useProjectLocation } from './useProjectLocation.js';

const NOTES = 'notes.md';

export function folderText(location) {
  if (!location) return 'Works inside the plug-in, in Live.';
  if (location.unsaved) return "This set hasn't been saved yet. Save it in Live and its folder is found.";
  if (location.folder) {
    const how = howTexts[location.how];
    return how ? `${location.folder} (found ${how})` : location.folder;
  }
  const name = location.name ? `"${location.name}"` : 'this set';
  return `Couldn't find where ${name} is saved. Choose its .als once and it is remembered with the set.`;
}

function NotesEditor({ label, hint, scope, enabled, reloadKey }) {
  const id = useId();
  const [text, setText] = useState('');
  const [saved, setSaved] = useState('');
  const [saving, setSaving] = useState(false);
  const [outcome, setOutcome] = useState(null);

  useEffect(() => {
    if (!enabled) return undefined;
    let gone = false;
    readProjectFile(scope, NOTES).then((loaded) => {
      if (gone) return;
      setText(loaded ?? '');
      setSaved(loaded ?? '');
      setOutcome(null);
    });
    return () => {
      gone = true;
    };
  }, [enabled, scope, reloadKey]);

  const save = async () => {
    const written = text;
    setSaving(true);
    const ok = await writeProjectFile(scope, NOTES, written);
    setSaving(false);
    setOutcome(ok ? 'saved' : 'failed');
    if (ok) setSaved(written);
  };
  const edit = (value) => {
    setText(value);
    setOutcome(null);
  };

  const help = outcome === 'saved' ? 'Saved.' : outcome === 'failed' ? "Couldn't save." : hint;
  return (
    <div className="project__notes">
      <label className="project__label" htmlFor={id}>{label}</label>
      <textarea
        id={id}
        className="project__text"
        rows={5}
        placeholder={hint}
        disabled={!enabled}
        value={text}
        onChange={(event) => edit(event.target.value)}
      />
      <div className="project__row">
        <span className={`settings__hint${outcome === 'failed' ? ' settings__hint--warn' : ''}`}>{help}</span>
        <button type="button" className="key-button settings__small" disabled={!enabled || text === saved || saving} onClick={save}>
          Save
        </button>
      </div>
    </div>
  );
}

export function ProjectPage() {
  const { location, refresh, choose } = useProjectLocation();
  const hasFolder = Boolean(location?.folder);
  return (
    <div className="project">
      <dl className="settings__facts">
        <div className="settings__fact">
          <dt>This set</dt>
          <dd>{location?.name || '–'}</dd>
        </div>
        <div className="settings__fact">
          <dt>Folder</dt>
          <dd className={hasFolder ? 'project__folder' : 'project__folder settings__hint--warn'}>{folderText(location)}</dd>
        </div>
      </dl>
      <div className="project__buttons">
        <button type="button" className="key-button" disabled={!location} onClick={() => refresh()}>Find again</button>
        <button type="button" className="key-button" disabled={!location} onClick={() => choose()}>Choose the set…</button>
        <button type="button" className="key-button" title="Open this set's .morvenix folder" disabled={!hasFolder}
          onClick={() => openProjectFolder('project')}>Open .morvenix</button>
        <button type="button" className="key-button" title="Open the global Morvenix folder" disabled={!location}
          onClick={() => openProjectFolder('global')}>Open global</button>
      </div>
      <NotesEditor
        label="Notes for this project"
        hint="The track, its references, what it needs. Kept in .morvenix/notes.md beside the set."
        scope="project"
        enabled={hasFolder}
        reloadKey={location?.folder ?? ''}
      />
      <NotesEditor
        label="Notes for every project"
        hint="Your style, your chain, what you always want. Kept in Morvenix/global/notes.md."
        scope="global"
        enabled={Boolean(location)}
        reloadKey=""
      />
      <p className="settings__hint">
        Beside the set, .morvenix also keeps each assistant's chat as a readable copy, and Tessiva's working key. The
        chats are saved in the set too.
      </p>
    </div>
  );
}
