import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadJuceHelper } from '../bridge/nativeBridge.js';
import { App } from '../shell/App.jsx';
import { createFakeLiveNative } from '../testing/fakeLiveNative.js';
import { installScriptedBackend } from '../testing/scriptedBackend.js';

// The dialog as the page shows it: the whole page over a scripted bridge whose
// tessivaLive answers like the plug-in's.
const DEFAULT = '/home/you/Documents/Ableton/User Library/Remote Scripts';
const PORT_TEXT = 'Live is not answering on port 9879. Is Live open with TessivaLive selected as a Control Surface?';
const TIME_OUT = 'Live did not answer in time. A dialog open in Live blocks its scripts; close it and try again.';

let scripted;
let fake;
let selfName;

beforeAll(async () => {
  scripted = installScriptedBackend();
  await loadJuceHelper();
});
afterAll(() => scripted.remove());

const peers = () => ({ self: { id: 1, name: selfName, colour: '#F2D24F' }, peers: [], refPeer: '' });

// A fresh native side; `tessivaLive` goes through `live`, which may change answers.
function script(options = {}, live = (o) => fake.handle(o)) {
  fake = createFakeLiveNative(options);
  selfName = 'Tessiva';
  for (const name of Object.keys(scripted.handlers)) delete scripted.handlers[name];
  Object.assign(scripted.handlers, {
    tessivaLive: live,
    tessivaGetPeers: peers,
    tessivaSetName: ({ name }) => {
      selfName = name.trim();
      return peers();
    },
    tessivaDebug: () => true,
  });
}

beforeEach(() => {
  scripted.calls.length = 0;
  script();
});

const dialog = () => document.querySelector('dialog.live');
const inDialog = () => within(dialog());
const pill = () => document.querySelector('.live-pill');
const sentLive = () => scripted.callsOf('tessivaLive').map((call) => call.params[0]);
const note = (button) => button.closest('.live__step').querySelector('.live__note');
const besideOf = (button) => button.parentElement.querySelector('.live__note');

// Renders the page, waits for the first status and opens the dialog.
async function openDialog({ waitForStatus = true } = {}) {
  render(<App />);
  if (waitForStatus) await waitFor(() => expect(sentLive().filter((o) => o.action === 'ping').length).toBeGreaterThan(0));
  await act(async () => {
    fireEvent.click(pill());
  });
  expect(dialog().open).toBe(true);
  return inDialog();
}

async function settle() {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

describe('opening and closing', () => {
  it('opens modally from the pill, says who it is and pings once per opening', async () => {
    render(<App />);
    await waitFor(() => expect(pill().textContent).toBe('Live 12.1.5'));
    expect(dialog().open).toBe(false);
    scripted.calls.length = 0;
    await act(async () => {
      fireEvent.click(pill());
    });
    expect(dialog().open).toBe(true);
    expect(dialog().getAttribute('aria-labelledby')).toBe('live-title');
    expect(document.getElementById('live-title').textContent).toBe('Ableton Live link');
    expect(dialog().querySelector('.live__intro').textContent).toBe('Tessiva can read your Live set: track names, the devices on each track, '
      + 'meters and the transport. It talks to a small script that runs inside Live on this computer. Nothing leaves the machine.');
    // The faster polling's status and ping; the dialog sends none of its own.
    // (Reading the set and following the selection go on at their own pace.)
    expect(sentLive().map((o) => o.action).filter((a) => a !== 'command').sort()).toEqual(['ping', 'status']);
  });

  it.each([
    ['Escape', () => fireEvent(dialog(), new Event('cancel', { cancelable: true }))],
    ['the Close button', () => fireEvent.click(inDialog().getByRole('button', { name: 'Close' }))],
    ['a click on the backdrop', () => {
      fireEvent.mouseDown(dialog());
      fireEvent.click(dialog());
    }],
  ])('closes on %s', async (_, close) => {
    await openDialog();
    await act(async () => close());
    expect(dialog().open).toBe(false);
  });

  it('stays open for a click in its body, and for a drag from the folder field onto the backdrop', async () => {
    const view = await openDialog();
    await act(async () => {
      fireEvent.mouseDown(dialog().querySelector('.live__state'));
      fireEvent.click(dialog().querySelector('.live__state'));
      fireEvent.mouseDown(view.getByRole('textbox', { name: 'Remote Scripts folder' }));
      fireEvent.click(dialog());
    });
    expect(dialog().open).toBe(true);
  });
});

describe('what the dialog shows', () => {
  const macos = (o) => {
    const answer = fake.handle(o);
    return typeof answer === 'object' && 'platform' in answer ? { ...answer, platform: 'macos' } : answer;
  };
  it.each([
    ['before any status', [{}, () => new Promise(() => {})], {
      state: 'Not set up yet. Three steps, about a minute.', install: 'Install', note: 'Checking…', on: false, folder: '',
    }],
    ['nothing installed and Live closed', [{ running: false }], {
      state: 'Not set up yet. Three steps, about a minute.', install: 'Install', note: 'Not installed.', on: false, lastError: PORT_TEXT,
    }],
    ['an older script installed and Live closed', [{ running: false, installed: { [DEFAULT]: '0.8.0' } }], {
      state: 'Script installed, Live is not answering on port 9879.', install: 'Install again',
      note: 'Installed version 0.8.0; this build ships 0.9.0. Install again to update.', on: false, lastError: PORT_TEXT,
    }],
    ['the script installed and Live answering', [{ installed: { [DEFAULT]: '0.9.0' } }], {
      state: 'Connected to Live 12.1.5 (script 0.9.0) on port 9879.', install: 'Install again', note: 'Installed, version 0.9.0.', on: true,
    }],
    ['Live answering a script it never got from this folder', [{ scriptVersion: '' }], {
      state: 'Connected to Live 12.1.5 (script ?) on port 9879.', install: 'Install', note: 'Not installed.', on: true,
    }],
    ['a custom folder', [{ scriptDir: '/music/Remote Scripts', installed: { '/music/Remote Scripts': '0.9.0' } }], {
      state: 'Connected to Live 12.1.5 (script 0.9.0) on port 9879.', install: 'Install again', folder: '/music/Remote Scripts', on: true,
      note: "Installed, version 0.9.0. Custom folder; if Live's User Library moved, point this at its Remote Scripts folder.",
    }],
  ])('shows %s', async (_, [options, live], expected) => {
    script(options, live);
    const view = await openDialog({ waitForStatus: live === undefined });
    const state = dialog().querySelector('.live__state');
    expect(state.getAttribute('role')).toBe('status');
    expect(state.textContent).toBe(expected.state);
    expect(state.classList.contains('live__state--on')).toBe(expected.on);
    const install = view.getByRole('button', { name: expected.install });
    expect(note(install).textContent).toBe(expected.note);
    const folder = view.getByRole('textbox', { name: 'Remote Scripts folder' });
    expect(folder.value).toBe(expected.folder ?? DEFAULT);
    expect(folder.getAttribute('spellcheck')).toBe('false');
    const lastError = [...dialog().querySelectorAll('.live__advanced .live__note')].map((p) => p.textContent);
    expect(lastError).toEqual(['Default 9879. Set TESSIVA_LIVE_PORT in Live\'s environment to match if you change it.',
      ...(expected.lastError ? [`Last error: ${expected.lastError}`] : [])]);
    expect(dialog().querySelector('.live__advanced').open).toBe(false);
    expect(dialog().querySelector('.live__tracks')).toBeNull();
  });

  it.each([
    ['Windows', undefined, 'Preferences'],
    ['macOS', macos, 'Settings'],
  ])('names Live\'s settings as on %s', async (_, live, settings) => {
    script({}, live);
    await openDialog();
    const step = [...dialog().querySelectorAll('.live__step')][1];
    expect(step.querySelector('h3').textContent).toBe('Switch it on in Live');
    expect(step.querySelector('p').textContent).toBe(`Restart Live after installing. Open ${settings}, then Tempo & MIDI (Link, Tempo & MIDI on Live 11). `
      + 'In an empty Control Surface row choose TessivaLive, and set its Input and Output to None. Leave your controllers\' rows as they are.');
    expect([...step.querySelectorAll('b')].map((b) => b.textContent)).toEqual(
      [settings, 'Tempo & MIDI', 'Link, Tempo & MIDI', 'Control Surface', 'TessivaLive', 'Input', 'Output', 'None']);
  });
});

describe('installing', () => {
  const installs = () => sentLive().filter((o) => o.action === 'install');

  it('sends an empty folder for the default one, tells the version and keeps the new status', async () => {
    script({ running: false });
    const view = await openDialog();
    expect(pill().className).toBe('pill live-pill');
    const button = view.getByRole('button', { name: 'Install' });
    await act(async () => fireEvent.click(button));
    await waitFor(() => expect(note(button).textContent).toBe('Installed version 0.9.0. Restart Live, then do step 2.'));
    expect(note(button).className).toBe('live__note live__note--ok');
    expect(installs()).toEqual([{ action: 'install', dir: '' }]);
    expect(button.textContent).toBe('Install again');
    expect(pill().className).toBe('pill live-pill pill--waiting');
    expect(dialog().querySelector('.live__state').textContent).toBe('Script installed, Live is not answering on port 9879.');
  });

  it('sends a typed folder trimmed and keeps the text the user typed from then on', async () => {
    const view = await openDialog();
    const folder = view.getByRole('textbox', { name: 'Remote Scripts folder' });
    // Before the user types, the field follows the status.
    fake.bridge.scriptDir = '/elsewhere/Remote Scripts';
    await act(async () => fireEvent.click(view.getByRole('button', { name: 'Test the link' })));
    await waitFor(() => expect(folder.value).toBe('/elsewhere/Remote Scripts'));

    fireEvent.change(folder, { target: { value: '  /music/Ableton/Remote Scripts ' } });
    await act(async () => fireEvent.click(view.getByRole('button', { name: 'Install' })));
    await waitFor(() => expect(installs()).toEqual([{ action: 'install', dir: '/music/Ableton/Remote Scripts' }]));
    fake.bridge.scriptDir = '/third/Remote Scripts';
    await act(async () => fireEvent.click(view.getByRole('button', { name: 'Test the link' })));
    await waitFor(() => expect(sentLive().filter((o) => o.action === 'test')).toHaveLength(2));
    await settle();
    expect(folder.value).toBe('  /music/Ableton/Remote Scripts ');
  });

  it.each([
    ['a folder it cannot create', { unwritable: [DEFAULT] }, undefined, `Could not create ${DEFAULT}/TessivaLive: Permission denied`],
    ['a failure without words', {}, (o) => (o.action === 'install' ? { ...fake.status(), installOk: false, installError: '' } : fake.handle(o)), 'Install failed.'],
    ['no answer', {}, (o) => (o.action === 'install' ? undefined : fake.handle(o)), 'The plug-in did not answer.'],
  ])('says why an install into %s failed', async (_, options, live, text) => {
    script(options, live);
    const view = await openDialog();
    const button = view.getByRole('button', { name: 'Install' });
    await act(async () => fireEvent.click(button));
    await waitFor(() => expect(note(button).textContent).toBe(text));
    expect(note(button).className).toBe('live__note live__note--error');
    expect(button.textContent).toBe('Install');
  });

  it('shows it is busy and clears the last result while it installs', async () => {
    let release;
    script({}, (o) => (o.action === 'install' ? new Promise((resolve) => { release = () => resolve(fake.handle(o)); }) : fake.handle(o)));
    const view = await openDialog();
    const button = view.getByRole('button', { name: 'Install' });
    await act(async () => fireEvent.click(button));
    expect(button.textContent).toBe('Installing…');
    expect(button.disabled).toBe(true);
    await act(async () => release());
    await waitFor(() => expect(button.textContent).toBe('Install again'));
    await act(async () => fireEvent.click(button));
    expect(note(button).textContent).toBe('Installed, version 0.9.0.');
    await act(async () => release());
    await waitFor(() => expect(note(button).className).toContain('live__note--ok'));
  });
});

describe('testing the link', () => {
  const cells = (row) => [...row.children].map((cell) => cell.textContent);
  const rows = () => [...dialog().querySelectorAll('.live__tracks tbody tr')].map(cells);

  it('tells what Live answered, lists the set and pings after', async () => {
    const view = await openDialog();
    const pingsBefore = sentLive().filter((o) => o.action === 'ping').length;
    const button = view.getByRole('button', { name: 'Test the link' });
    await act(async () => fireEvent.click(button));
    await waitFor(() => expect(besideOf(button).textContent).toBe('Live 12.1.5 answered in 3 ms. 124.0 BPM, 4/4, 3 tracks, playing.'));
    expect(besideOf(button).className).toBe('live__note live__note--ok');
    expect(sentLive().filter((o) => o.action === 'ping').length).toBeGreaterThan(pingsBefore);

    const table = dialog().querySelector('.live__tracks table');
    expect(table.querySelector('caption').textContent).toBe('Tracks in the set. A Tessiva tag marks tracks that have this plug-in. '
      + 'Pick the track this instance sits on to name it after the track.');
    const head = table.querySelector('thead tr');
    expect(cells(head)).toEqual(['Track', 'Type', 'Devices', 'Name this instance']);
    expect(head.children[3].querySelector('.sr-only')).not.toBeNull();
    expect(rows()).toEqual([
      ['DrumsTessiva', 'MIDI', 'Drum Rack, Tessiva', "I'm on this"],
      ['Bassmuted', 'MIDI', 'Operator', "I'm on this"],
      ['Vox', 'Audio', 'none', "I'm on this"],
      ['A Reverb', 'Return', 'Hybrid Reverb', "I'm on this"],
      ['Main', 'Master', 'Limiter', "I'm on this"],
    ]);
    // Each button carries its track's name for a screen reader.
    expect([...table.querySelectorAll('tbody button')].map((b) => b.getAttribute('aria-label'))).toEqual([
      "I'm on this: Drums", "I'm on this: Bass", "I'm on this: Vox", "I'm on this: A Reverb", "I'm on this: Main",
    ]);
    expect(table.querySelector('.live__tag--dim').textContent).toBe('muted');
    expect(table.querySelector('.live__swatch').style.backgroundColor).toBe('#ff6b57');
  });

  it('names this instance after the picked track, closes, and marks that track next time', async () => {
    const view = await openDialog();
    await act(async () => fireEvent.click(view.getByRole('button', { name: 'Test the link' })));
    await waitFor(() => expect(dialog().querySelector('.live__tracks')).not.toBeNull());
    const vox = () => [...dialog().querySelectorAll('.live__tracks tbody tr')][2];
    await act(async () => fireEvent.click(within(vox()).getByRole('button', { name: "I'm on this: Vox" })));
    await waitFor(() => expect(dialog().open).toBe(false));
    expect(scripted.callsOf('tessivaSetName').map((call) => call.params[0])).toEqual([{ name: 'Vox' }]);

    // A new opening starts without the last test; a new test marks the track.
    await act(async () => fireEvent.click(pill()));
    expect(dialog().querySelector('.live__tracks')).toBeNull();
    await act(async () => fireEvent.click(view.getByRole('button', { name: 'Test the link' })));
    await waitFor(() => expect(dialog().querySelector('.live__tracks')).not.toBeNull());
    const me = within(vox()).getByRole('button', { name: 'This is me: Vox' });
    expect(me.disabled).toBe(true);
    expect(me.getAttribute('aria-pressed')).toBe('true');
    expect(dialog().querySelectorAll('.live__tracks button:not([disabled])')).toHaveLength(4);
  });

  it.each([
    ['Live has quit since the last exchange', (f) => f.stopLive(), 'Live closed the connection.'],
    ['Live is not running', (f) => {
      f.stopLive();
      f.bridge.connection = null;
    }, PORT_TEXT],
    ['Live hangs on the session', (f) => f.failCommand('get_session_info', TIME_OUT, true), TIME_OUT],
    ['the connection drops on the tracks', (f) => f.failCommand('get_tracks', 'The connection to Live was lost.', true), 'The connection to Live was lost.'],
    ['the plug-in does not answer', () => {
      scripted.handlers.tessivaLive = (o) => (o.action === 'test' ? undefined : fake.handle(o));
    }, 'The plug-in did not answer.'],
  ])('says so when %s, and lists nothing', async (_, breakIt, text) => {
    const view = await openDialog();
    const button = view.getByRole('button', { name: 'Test the link' });
    await act(async () => fireEvent.click(button));
    await waitFor(() => expect(dialog().querySelector('.live__tracks')).not.toBeNull());
    breakIt(fake);
    await act(async () => fireEvent.click(button));
    await waitFor(() => expect(besideOf(button).textContent).toBe(text));
    expect(besideOf(button).className).toBe('live__note live__note--error');
    expect(dialog().querySelector('.live__tracks')).toBeNull();
  });

  it('shows it is asking while the test runs', async () => {
    let release;
    script({}, (o) => (o.action === 'test' ? new Promise((resolve) => { release = () => resolve(fake.handle(o)); }) : fake.handle(o)));
    const view = await openDialog();
    const button = view.getByRole('button', { name: 'Test the link' });
    await act(async () => fireEvent.click(button));
    expect(button.textContent).toBe('Asking Live…');
    expect(button.disabled).toBe(true);
    await act(async () => release());
    await waitFor(() => expect(button.textContent).toBe('Test the link'));
  });
});

describe('find my track', () => {
  const findAnswers = (answer) => (o) => (o.action === 'findTrack' ? answer : fake.handle(o));
  const renames = () => scripted.callsOf('tessivaSetName').map((call) => call.params[0].name);

  it.each([
    ['names the only track that carries it', undefined, 'This is Drums; named it.', 'ok', ['Drums']],
    ['names a confident match', findAnswers({ ok: true, best: 'Bass', confident: true, samples: 31, candidates: [
      { name: 'Bass', index: 1, score: 0.93 }, { name: 'Drums', index: 0, score: 0.2 }] }),
    'This is Bass; named it. Bass 0.93, Drums 0.20.', 'ok', ['Bass']],
    ['only guesses', findAnswers({ ok: true, best: 'Bass', confident: false, samples: 31, candidates: [
      { name: 'Bass', index: 1, score: 0.9 }, { name: 'Drums', index: 0, score: 0.8 }] }),
    'Not sure. Closest: Bass. Bass 0.90, Drums 0.80.', 'ok', []],
    ['hears nothing', findAnswers({ ok: false, error: 'Nothing is playing through this instance. Start Live\'s transport and try again.' }),
      'Nothing is playing through this instance. Start Live\'s transport and try again.', 'error', []],
    ['gets no answer', findAnswers(null), 'The plug-in did not answer.', 'error', []],
  ])('%s', async (_, live, text, tone, renamed) => {
    script({}, live);
    const view = await openDialog();
    const button = view.getByRole('button', { name: 'Find my track' });
    expect(button.title).toBe('Play the set. For a few seconds Tessiva compares its own level with every Live track that carries it, '
      + 'and names this instance after the closest match.');
    await act(async () => fireEvent.click(button));
    await waitFor(() => expect(besideOf(button)?.textContent).toBe(text));
    expect(besideOf(button).className).toBe(`live__note live__note--${tone}`);
    expect(sentLive().filter((o) => o.action === 'findTrack')).toEqual([{ action: 'findTrack' }]);
    expect(renames()).toEqual(renamed);
    expect(dialog().open).toBe(true);
  });

  it('shows it is listening', async () => {
    script({}, findAnswers(new Promise(() => {})));
    const view = await openDialog();
    const button = view.getByRole('button', { name: 'Find my track' });
    await act(async () => fireEvent.click(button));
    expect(button.textContent).toBe('Listening…');
    expect(button.disabled).toBe(true);
  });
});

describe('the port', () => {
  const portField = () => dialog().querySelector('#live-port');
  const portsSent = () => sentLive().filter((o) => o.action === 'setPort');
  const apply = () => act(async () => fireEvent.click(inDialog().getByRole('button', { name: 'Apply' })));

  it('takes digits only, ignores a port out of range and follows the status', async () => {
    await openDialog();
    expect(inDialog().getByLabelText('Port')).toBe(portField());
    expect(portField().value).toBe('9879');
    fireEvent.change(portField(), { target: { value: '80' } });
    await apply();
    fireEvent.change(portField(), { target: { value: '7x0-000' } });
    expect(portField().value).toBe('70000');
    await apply();
    fireEvent.change(portField(), { target: { value: '' } });
    await apply();
    expect(portsSent()).toEqual([]);
    expect(dialog().querySelector('.live__advanced .live__note--error')).toBeNull();

    // A ping that brings the same port leaves the user's text alone.
    fireEvent.change(portField(), { target: { value: '98' } });
    await act(async () => fireEvent.click(inDialog().getByRole('button', { name: 'Test the link' })));
    await settle();
    expect(portField().value).toBe('98');
  });

  it('sends a new port, pings, and connects once Live listens there', async () => {
    script({ livePort: 9880, installed: { [DEFAULT]: '0.9.0' } });
    await openDialog();
    expect(pill().className).toBe('pill live-pill pill--waiting');
    expect(dialog().querySelector('.live__advanced').textContent).toContain(`Last error: ${PORT_TEXT}`);
    const pings = sentLive().filter((o) => o.action === 'ping').length;
    fireEvent.change(portField(), { target: { value: '9880' } });
    await apply();
    await waitFor(() => expect(sentLive().filter((o) => o.action === 'ping').length).toBe(pings + 1));
    expect(portsSent()).toEqual([{ action: 'setPort', port: 9880 }]);
    await waitFor(() => expect(pill().className).toBe('pill live-pill pill--on'));
    expect(portField().value).toBe('9880');
    expect(dialog().querySelector('.live__state').textContent).toBe('Connected to Live 12.1.5 (script 0.9.0) on port 9880.');
    expect(dialog().querySelector('.live__advanced').textContent).not.toContain('Last error');
  });
});
