// The pages of the settings dialog, one component per section.
import { ProjectPage } from '../project/ProjectPage.jsx';
import { MAKER_NAME, MAKER_WEBSITE, makerSiteText } from './product.js';
import { releases } from './releases.js';

function MakerSite() {
  const text = makerSiteText();
  if (!MAKER_WEBSITE) return text;
  return <a href={MAKER_WEBSITE} target="_blank" rel="noreferrer">{text}</a>;
}

function Appearance({ theme, themes, onTheme }) {
  return (
    <>
      <p className="settings__text">
        The colour theme, shared by Tessiva, Plexarium and <MakerSite />. It changes as you pick.
      </p>
      <div className="themes" role="radiogroup" aria-label="Theme">
        {themes.map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="radio"
            aria-checked={entry.id === theme}
            className={`themes__item${entry.id === theme ? ' themes__item--on' : ''}`}
            onClick={() => onTheme(entry.id)}
          >
            <span className="themes__mark" aria-hidden="true" />
            {entry.label}
          </button>
        ))}
      </div>
    </>
  );
}

function Live({ product, liveText, onOpenLive }) {
  return (
    <>
      <p className="settings__text">{product.live}</p>
      <dl className="settings__facts">
        <dt>Status</dt>
        <dd>{liveText}</dd>
      </dl>
      <button type="button" className="key-button" onClick={() => onOpenLive()}>Open the Live link…</button>
      <p className="settings__hint">Install or update the script, change the port, test the link and name this instance.</p>
    </>
  );
}

function Assistant({ assistantSetup }) {
  return (
    <>
      <p className="settings__text">
        The Assistant works on your Claude subscription (through Claude Code on this computer), or on Claude or OpenAI
        with your own key, kept on this computer.
      </p>
      {assistantSetup}
    </>
  );
}

function Project() {
  return (
    <>
      <p className="settings__text">
        Each set keeps a .morvenix folder beside its .als: notes for this project, the assistants’ chats as readable
        copies, and Tessiva’s working key. Notes for every project are kept once, in the global Morvenix folder.
      </p>
      <ProjectPage />
    </>
  );
}

function Layout({ product, layoutDone, onReset }) {
  return (
    <>
      <p className="settings__text">{product.layout}</p>
      <button type="button" className="key-button" onClick={onReset}>Reset the layout</button>
      <p className="settings__hint" role="status">
        {layoutDone ? 'Done: every panel is open again.' : 'Opens every folded panel again. The theme and your keys are kept.'}
      </p>
    </>
  );
}

function Diagnostics({ product, connected, onDebug, diagnostics }) {
  return (
    <>
      <p className="settings__text">
        If something goes wrong, a debug report helps find it: a screenshot, the page’s state and the recent events,
        saved to a folder on this computer.
      </p>
      <button type="button" className="key-button" disabled={!connected} onClick={() => onDebug()}>
        Save a debug report
      </button>
      <p className="settings__hint">
        {connected
          ? `Shortcut: Ctrl+Shift+D (⌘⇧D on a Mac), anywhere in ${product.name}.`
          : 'Needs the plug-in: this is the browser preview.'}
      </p>
      {diagnostics}
    </>
  );
}

function About({ product, version, format, host, connected }) {
  const facts = [
    ['Version', version],
    ['Format', format || '—'],
    ['Host', host || '—'],
    ['Running', connected ? 'As a plug-in' : 'Browser preview (sample data)'],
  ];
  return (
    <>
      <div className="settings__about-head">
        <img src="./tibo-head.png" alt="" width="56" height="56" draggable={false} />
        <div>
          <div className="settings__product">{product.name}</div>
          <div className="settings__maker">by {MAKER_NAME}</div>
        </div>
      </div>
      <p className="settings__text">{product.about}</p>
      <dl className="settings__facts">
        {facts.map(([label, value]) => (
          <div key={label} className="settings__fact">
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
        <div className="settings__fact">
          <dt>Website</dt>
          <dd><MakerSite /></dd>
        </div>
      </dl>
      <p className="settings__hint">{product.notices}</p>
    </>
  );
}

function History({ version }) {
  return (
    <ol className="releases">
      {releases.map((entry) => {
        const current = entry.version === version;
        return (
          <li
            key={entry.version}
            className={`releases__item${current ? ' releases__item--current' : ''}`}
            aria-current={current ? 'true' : undefined}
          >
            <div className="releases__head">
              <span className="releases__version">{entry.version}</span>
              <span className="releases__title">{entry.title}</span>
              {current && <span className="releases__badge">Installed</span>}
              <time className="releases__date" dateTime={entry.date}>{entry.date}</time>
            </div>
            <ul className="releases__notes">
              {entry.notes.map((note) => <li key={note}>{note}</li>)}
            </ul>
          </li>
        );
      })}
    </ol>
  );
}

export const sectionPages = {
  appearance: Appearance,
  live: Live,
  assistant: Assistant,
  project: Project,
  layout: Layout,
  diagnostics: Diagnostics,
  about: About,
  history: History,
};
