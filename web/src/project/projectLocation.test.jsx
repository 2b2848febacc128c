// The page's side of the open set: the current location and its listeners,
// the calls to morvProject, the title-following hook, the file-name cleaner,
// the notes for the Assistant and the per-set tessiva.json.
import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installScriptedBackend } from '../testing/scriptedBackend.js';
import {
  chooseProject, cleanFileName, currentProject, locateProject, normaliseProjectInfo, projectChatFile,
  projectNotesContext, readProjectFile, resetProjectForTests, subscribeProject, writeProjectFile,
} from './projectLocation.js';
import { readSetHarmony, writeSetHarmony } from './setFile.js';
import { useProjectLocation } from './useProjectLocation.js';

const SET = { name: 'Night Drive', project: 'Night Drive Project', als: '/m/Night Drive Project/Night Drive.als',
  folder: '/m/Night Drive Project', how: 'log', unsaved: false };

// The framework's page library keeps the backend it first saw: one scripted
// backend for the file, out of the window while a test plays the browser.
const backend = installScriptedBackend({});
backend.remove();

// A plug-in whose morvProject keeps files per scope in memory.
function plugin({ located = SET, title = () => 'Night Drive - Ableton Live 12', files = {} } = {}) {
  const kept = { project: { ...files.project }, global: { ...files.global } };
  window.__JUCE__ = { backend: backend.backend, initialisationData: {} };
  backend.calls.length = 0;
  backend.handlers.morvProject = (o) => {
      if (o.action === 'title') return title();
      if (o.action === 'locate') return located;
      if (o.action === 'choose') return o.chosen ?? located;
      const scope = o.scope === 'global' ? 'global' : 'project';
      if (o.action === 'read') return { ok: true, dir: '/d', ...(o.file in kept[scope] ? { text: kept[scope][o.file] } : {}) };
      if (o.action === 'write') { kept[scope][o.file] = o.text; return { ok: true, dir: '/d' }; }
      return { ok: true, dir: '/d' };
  };
  return backend;
}

let scripted = null;
beforeEach(() => {
  resetProjectForTests();
});
afterEach(() => {
  scripted?.remove();
  scripted = null;
  vi.useRealTimers();
});

describe('cleanFileName', () => {
  it.each([
    ['Intro: A/B?', 'Intro- A-B-'],
    ['...hidden', 'hidden'],
    ['', 'Untitled'],
    ['  ..  ', 'Untitled'],
    [' .x', 'x'],
    ['a\\\\b**c|"<>d', 'a-b-c-d'],
    ['x'.repeat(90), 'x'.repeat(80)],
    [undefined, 'Untitled'],
  ])('%j gives %j', (name, cleaned) => {
    expect(cleanFileName(name)).toBe(cleaned);
  });

  it('names the chat files beside the set', () => {
    expect(projectChatFile('Mix: v2', 'assistant', 'json')).toBe('chats/Mix- v2 - assistant.json');
  });
});

describe('the current location', () => {
  it('is normalised from the answer; anything but an object is no location', () => {
    expect(normaliseProjectInfo('x')).toBeNull();
    expect(normaliseProjectInfo({ name: 3, unsaved: 'yes' })).toEqual({ name: '', project: '', als: '', folder: '', how: 'unknown', unsaved: false });
  });

  it('answers nothing outside the plug-in and never calls the native side', async () => {
    expect(await locateProject()).toBeNull();
    expect(await chooseProject()).toBeNull();
    expect(await readProjectFile('global', 'notes.md')).toBeNull();
    expect(await writeProjectFile('global', 'notes.md', 'x')).toBe(false);
    expect(await projectNotesContext()).toBe('');
  });

  it('is set by locate, told to listeners, and kept when a call fails', async () => {
    scripted = plugin();
    const told = [];
    subscribeProject((location) => told.push(location?.name));
    expect(await locateProject()).toEqual(SET);
    expect(currentProject()).toEqual(SET);
    scripted.handlers.morvProject = () => { throw new Error('gone'); };
    expect(await locateProject()).toBeNull();
    expect(currentProject()).toEqual(SET);
    expect(told).toEqual(['Night Drive']);
  });

  it('takes a chosen set only when its folder is known', async () => {
    scripted = plugin({ located: { ...SET, folder: '', als: '', how: 'unknown' } });
    await locateProject();
    expect((await chooseProject()).how).toBe('unknown');
    expect(currentProject().folder).toBe('');
    scripted.handlers.morvProject = () => ({ ...SET, how: 'chosen' });
    await chooseProject();
    expect(currentProject().how).toBe('chosen');
  });

  it('reads and writes project files only once the set has a folder', async () => {
    scripted = plugin({ located: { ...SET, folder: '', unsaved: true, how: 'unsaved' }, files: { global: { 'notes.md': 'g' } } });
    await locateProject();
    expect(await readProjectFile('project', 'notes.md')).toBeNull();
    expect(await writeProjectFile('project', 'notes.md', 'x')).toBe(false);
    expect(scripted.callsOf('morvProject').map((c) => c.params[0].action)).toEqual(['locate']);
    expect(await readProjectFile('global', 'notes.md')).toBe('g');
  });
});

describe('projectNotesContext', () => {
  it.each([
    ['both', { global: { 'notes.md': '  Warm, wide.\n' }, project: { 'notes.md': '\nNo hats.  ' } },
      "The producer's standing notes (for every project):\nWarm, wide.\n\nNotes for this project (Night Drive):\nNo hats."],
    ['only the set', { project: { 'notes.md': 'No hats.' } }, 'Notes for this project (Night Drive):\nNo hats.'],
    ['blank ones', { global: { 'notes.md': ' \n ' }, project: { 'notes.md': '' } }, ''],
  ])('%s', async (_, files, text) => {
    scripted = plugin({ files });
    await locateProject();
    expect(await projectNotesContext()).toBe(text);
  });

  it('leaves the name out for a set without one', async () => {
    scripted = plugin({ located: { ...SET, name: '' }, files: { project: { 'notes.md': 'x' } } });
    await locateProject();
    expect(await projectNotesContext()).toBe('Notes for this project:\nx');
  });
});

describe('tessiva.json', () => {
  it("replaces this set's harmony and keeps every other key as read", async () => {
    const before = { version: 3, sets: { Other: { harmony: { key: 2 }, note: 'keep' }, 'Night Drive': { colour: 'red', harmony: { key: 0 } } } };
    scripted = plugin({ files: { project: { 'tessiva.json': JSON.stringify(before) } } });
    const location = await locateProject();
    expect(await readSetHarmony(location)).toEqual({ key: 0 });
    expect(await writeSetHarmony(location, { key: 9, scaleId: 'minor' })).toBe(true);
    const text = await readProjectFile('project', 'tessiva.json');
    expect(text).toContain('\n  "version": 3');
    expect(JSON.parse(text)).toEqual({ version: 3, sets: { Other: { harmony: { key: 2 }, note: 'keep' },
      'Night Drive': { colour: 'red', harmony: { key: 9, scaleId: 'minor' } } } });
  });

  // A file that holds something else is the producer's to mend: writing
  // this set's entry over it would lose it.
  it.each(['{"sets": ', '[1, 2]', '"sets"'])('leaves a file that is not a JSON object (%j) as it is, and says so', async (broken) => {
    scripted = plugin({ files: { project: { 'tessiva.json': broken } } });
    const location = await locateProject();
    expect(await readSetHarmony(location)).toBeNull();
    expect(await writeSetHarmony(location, { key: 1 })).toBe(false);
    expect(await readProjectFile('project', 'tessiva.json')).toBe(broken);
    expect(scripted.callsOf('tessivaDebug').map((c) => c.params[0].line)).toContain(
      'tessiva.json in /m/Night Drive Project is not a JSON object, so the working key was not saved there; the file is left as it is.');
  });

  it('starts afresh from a missing or empty file, and writes nothing without a folder', async () => {
    for (const files of [{}, { 'tessiva.json': '' }, { 'tessiva.json': ' \r\n' }]) {
      scripted = plugin({ files: { project: files } });
      const location = await locateProject();
      expect(await writeSetHarmony(location, { key: 1 })).toBe(true);
      expect(JSON.parse(await readProjectFile('project', 'tessiva.json'))).toEqual({ sets: { 'Night Drive': { harmony: { key: 1 } } } });
      expect(await writeSetHarmony({ ...location, folder: '' }, { key: 1 })).toBe(false);
    }
  });

  it.each(['__proto__', 'constructor', 'toString', 'hasOwnProperty'])('reads and writes a set named %j as any other set', async (name) => {
    scripted = plugin({ located: { ...SET, name }, files: { project: { 'tessiva.json': '{"sets": {"Other": {"harmony": {"key": 2}}}}' } } });
    const location = await locateProject();
    expect(await readSetHarmony(location)).toBeNull();
    expect(await writeSetHarmony(location, { key: 3, scaleId: 'major' })).toBe(true);
    const text = await readProjectFile('project', 'tessiva.json');
    const sets = JSON.parse(text).sets;
    expect(Object.keys(sets)).toEqual(['Other', name]);
    expect(Object.getOwnPropertyDescriptor(sets, name).value).toEqual({ harmony: { key: 3, scaleId: 'major' } });
    expect(await readSetHarmony(location)).toEqual({ key: 3, scaleId: 'major' });
  });
});

describe('useProjectLocation', () => {
  function Shown() {
    const { location } = useProjectLocation();
    return <p>{location ? location.name : 'none'}</p>;
  }
  const locates = () => scripted.callsOf('morvProject').filter((c) => c.params[0].action === 'locate').length;

  it('locates at once, again only when the title changes, and stops when unmounted', async () => {
    vi.useFakeTimers();
    let title = 'Night Drive - Ableton Live 12';
    scripted = plugin({ title: () => title });
    const view = render(<Shown />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByText('Night Drive')).toBeTruthy();
    expect(locates()).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(8000));
    expect(locates()).toBe(1);
    title = 'Second Set - Ableton Live 12';
    scripted.handlers.morvProject = ((previous) => (o) => (o.action === 'locate' ? { ...SET, name: 'Second Set' } : previous(o)))(scripted.handlers.morvProject);
    await act(() => vi.advanceTimersByTimeAsync(4000));
    expect(locates()).toBe(2);
    expect(screen.getByText('Second Set')).toBeTruthy();
    view.unmount();
    const calls = scripted.calls.length;
    await act(() => vi.advanceTimersByTimeAsync(12000));
    expect(scripted.calls.length).toBe(calls);
  });

  it('asks nothing outside the plug-in', async () => {
    render(<Shown />);
    expect(screen.getByText('none')).toBeTruthy();
  });
});
