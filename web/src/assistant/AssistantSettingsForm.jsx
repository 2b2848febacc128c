import { useEffect, useId, useRef, useState } from 'react';
import { isInsidePlugin } from '../bridge/nativeBridge.js';
import { Dropdown } from '../widgets/Dropdown.jsx';
import { Segmented } from '../widgets/Segmented.jsx';
import { claudeCodeStatus } from './claudeCode.js';
import { fetchModels } from './lazyEngines.js';
import { modelsFor } from './models.js';
import { providerKey, saveAssistantSettings } from './settingsStore.js';
import { settingsTexts as T } from './settingsTexts.js';

const PROVIDERS = ['subscription', 'anthropic', 'openai'];
const REFRESH_WAIT_MS = 700;
const MIN_KEY_LENGTH = 20;

// The chosen id first, marked, when the list lacks it.
function shownList(list, id) {
  const options = list.map((entry) => ({ value: entry.id, label: entry.label, hint: entry.hint }));
  if (id && !list.some((entry) => entry.id === id)) {
    options.unshift({ value: id, label: id, hint: T.notInList });
  }
  return options;
}

function KeyField({ label, placeholder, value, onChange, settings, keysPage }) {
  const [shown, setShown] = useState(false);
  const id = useId();
  return (
    <div className="assistant-form__key">
      <label className="assistant-form__label" htmlFor={id}>{label}</label>
      <span className="assistant-form__row">
          <input
            id={id}
            className="live__field"
            type={shown ? 'text' : 'password'}
            autoComplete="off"
            spellCheck={false}
            placeholder={`${placeholder}…`}
            value={value}
            onChange={(event) => onChange(event.target.value)}
          />
          <button type="button" className="assistant-form__show" onClick={() => setShown(!shown)}>
            {shown ? 'Hide' : 'Show'}
          </button>
      </span>
      <p className="live__note">
        {T.keptHere(settings.path)}{' '}
        <a href={keysPage.url} target="_blank" rel="noreferrer">{keysPage.text}</a>
        {settings.keyFrom ? T.keyFrom(settings.keyFrom) : ''}
      </p>
    </div>
  );
}

function ClaudeCodeLine({ status }) {
  if (status === undefined) return <p className="live__note">{T.lookingForClaudeCode}</p>;
  if (status === 'outside') return <p className="live__note">{T.claudeCodeOutside}</p>;
  if (status.found && status.mcp) return <p className="live__note">{T.claudeCodeReady(status.path)}</p>;
  if (status.found) return <p className="live__note live__note--error">{T.claudeCodeNoMcp(status.path)}</p>;
  return (
    <p className="live__note live__note--error">
      {T.claudeCodeMissing[0]} <a href={T.claudeCodeDownload} target="_blank" rel="noreferrer">{T.claudeCodeDownload}</a>{' '}
      {T.claudeCodeMissing[1]}
    </p>
  );
}

export function AssistantSettingsForm({ settings, onSettings, onDone }) {
  const [provider, setProvider] = useState(settings.provider);
  const [apiKey, setApiKey] = useState(settings.apiKey);
  const [model, setModel] = useState(settings.model);
  const [openaiKey, setOpenaiKey] = useState(settings.openaiKey);
  const [openaiModel, setOpenaiModel] = useState(settings.openaiModel);
  const [customId, setCustomId] = useState(
    modelsFor('openai').some((entry) => entry.id === settings.openaiModel) ? '' : settings.openaiModel);
  const [lists, setLists] = useState({ anthropic: modelsFor('anthropic'), openai: modelsFor('openai') });
  const [status, setStatus] = useState({ busy: false, note: '', ok: true });
  const [claudeCode, setClaudeCode] = useState(undefined);
  const [saving, setSaving] = useState(false);
  const asked = useRef(0);

  const listing = provider === 'openai' ? 'openai' : 'anthropic';
  const key = (provider === 'openai' ? openaiKey : provider === 'anthropic' ? apiKey : '').trim();

  const refresh = async () => {
    const ask = ++asked.current; // a later ask wins over an earlier answer
    if (key.length < MIN_KEY_LENGTH) {
      setStatus({ busy: false, note: '', ok: true });
      return;
    }
    setStatus({ busy: true, note: T.asking, ok: true });
    try {
      const list = await fetchModels(listing, key);
      if (ask !== asked.current) return;
      if (list.length > 0) setLists((old) => ({ ...old, [listing]: list }));
      setStatus({ busy: false, note: list.length > 0 ? T.listed(list.length) : T.noneListed, ok: list.length > 0 });
    } catch (error) {
      if (ask !== asked.current) return;
      setStatus({ busy: false, note: T.couldNotList(error?.message ?? String(error)), ok: false });
    }
  };

  useEffect(() => {
    const timer = setTimeout(refresh, REFRESH_WAIT_MS);
    return () => clearTimeout(timer);
  }, [listing, key]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    if (provider !== 'subscription') return undefined;
    let live = true;
    setClaudeCode(undefined);
    if (!isInsidePlugin()) {
      setClaudeCode('outside');
      return undefined;
    }
    claudeCodeStatus().then((answer) => {
      if (live) setClaudeCode(answer ?? { found: false, path: '', mcp: false });
    }, () => live && setClaudeCode({ found: false, path: '', mcp: false }));
    return () => { live = false; };
  }, [provider]);

  const save = async () => {
    setSaving(true);
    try {
      const answer = await saveAssistantSettings({
        provider,
        apiKey: apiKey.trim(),
        model,
        openaiKey: openaiKey.trim(),
        openaiModel: customId.trim() !== '' ? customId.trim() : openaiModel,
      });
      const { keyNote, ...settingsNow } = answer;
      onSettings(settingsNow);
      if (keyNote) setStatus({ busy: false, note: keyNote, ok: false });
      else if (providerKey(settingsNow)) onDone();
    } finally {
      setSaving(false);
    }
  };

  const refreshButton = (
    <button
      type="button"
      className="assistant-form__refresh"
      disabled={status.busy || key.length < MIN_KEY_LENGTH}
      title={T.refreshTitle}
      onClick={refresh}
    >
      {status.busy ? 'Listing…' : 'Refresh'}
    </button>
  );
  const note = status.note && (
    <p className={`live__note${status.ok ? '' : ' live__note--error'}`} role="status">{status.note}</p>
  );
  const claudeModels = (
    <Dropdown value={model} options={shownList(lists.anthropic, model)} onChange={setModel}
              ariaLabel="Claude model" prefix="Model" />
  );

  return (
    <form className="assistant-form" onSubmit={(event) => { event.preventDefault(); save(); }}>
      {settings.problem && <p className="live__note live__note--error" role="alert">{settings.problem}</p>}
      <div className="assistant-form__label">
        Provider
        <Segmented
          label="Provider"
          options={['Claude subscription', 'Claude API key', 'OpenAI']}
          index={PROVIDERS.indexOf(provider)}
          onChange={(index) => setProvider(PROVIDERS[index])}
        />
      </div>

      {provider === 'subscription' && (
        <>
          <ClaudeCodeLine status={claudeCode} />
          <div className="assistant-form__row">{claudeModels}</div>
        </>
      )}

      {provider === 'anthropic' && (
        <>
          <KeyField label="Anthropic API key" placeholder="sk-ant-" value={apiKey} onChange={setApiKey}
                    settings={settings} keysPage={T.anthropicKeys} />
          <div className="assistant-form__row">{claudeModels}{refreshButton}</div>
          {note}
        </>
      )}

      {provider === 'openai' && (
        <>
          <KeyField label="OpenAI API key" placeholder="sk-" value={openaiKey} onChange={setOpenaiKey}
                    settings={settings} keysPage={T.openaiKeys} />
          <div className="assistant-form__row">
            <Dropdown
              value={openaiModel}
              options={shownList(lists.openai, customId.trim() === '' ? openaiModel : '')}
              onChange={(id) => { setOpenaiModel(id); setCustomId(''); }}
              ariaLabel="OpenAI model"
              prefix="Model"
            />
            {refreshButton}
            <input
              className="live__field assistant-form__custom"
              placeholder="gpt-5.1"
              aria-label="Custom OpenAI model id"
              value={customId}
              onChange={(event) => setCustomId(event.target.value)}
            />
          </div>
          {note}
        </>
      )}

      <p className="live__note">
        {provider === 'subscription' ? T.subscriptionUsage : T.keyUsage}{T.newConversation}
      </p>
      <div className="assistant-form__row">
        <button type="submit" className="assistant-form__save" disabled={saving}>
          {saving ? 'Saving…' : 'Save'}
        </button>
      </div>
    </form>
  );
}
