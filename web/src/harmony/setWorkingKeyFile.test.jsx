import { act, render } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { emptyKeyState } from '../bridge/spectrum.js';
import { spectrumStore } from '../bridge/stores.js';
import { loadJuceHelper } from '../bridge/nativeBridge.js';
import { locateProject, resetProjectForTests } from '../project/projectLocation.js';
import { installScriptedBackend } from '../testing/scriptedBackend.js';
import { HeardKey } from './HeardKey.jsx';
import { setWorkingKeyFiles } from './setWorkingKey.js';
import { defaultHarmonyState, followSetWorkingKey, harmonyStore, setHarmony } from './workingKey.js';

// The working key and tessiva.json through the real project-file calls: a
// plug-in whose morvProject keeps the set's folder's files in memory.
const SET = { name: 'Night Drive', project: 'Night Drive Project', als: '/m/Night Drive.als', folder: '/m/Night Drive Project', how: 'log', unsaved: false };
let files = {};
let scripted;

beforeAll(async () => {
  scripted = installScriptedBackend({
    morvProject: (o) => {
      if (o.action === 'locate') return SET;
      if (o.action === 'read') return { ok: true, dir: '/d', ...(o.file in files ? { text: files[o.file] } : {}) };
      if (o.action === 'write') {
        files[o.file] = o.text;
        return { ok: true, dir: '/d' };
      }
      return { ok: false, error: 'Unknown action' };
    },
  });
  await loadJuceHelper();
});
afterAll(() => scripted.remove());
afterEach(() => {
  resetProjectForTests();
  spectrumStore.set(null);
  setHarmony(defaultHarmonyState);
});

const publish = (key) => act(() => spectrumStore.set({ chroma: [], key: { ...emptyKeyState, ...key } }));

describe("the working key in the set's tessiva.json", () => {
  it("takes the set's stored key, and a detection keeps its scale and every other set's entry", async () => {
    files = {
      'tessiva.json': JSON.stringify({ version: 2, sets: {
        Other: { harmony: { key: 2, scaleId: 'major' }, colour: 'red' },
        'Night Drive': { harmony: { key: 9, scaleId: 'dorian' }, notes: 'keep' },
      } }),
    };
    const stop = followSetWorkingKey();
    await locateProject();
    await vi.waitFor(() => expect(harmonyStore.get()).toEqual({ key: 9, scaleId: 'dorian' }));
    await setWorkingKeyFiles.idle();
    expect(window.localStorage.getItem('tessiva.harmony')).toBeNull();

    // A minor heard: A dorian stays, and the set's entry says so.
    const showToast = vi.fn();
    render(<HeardKey showToast={showToast} />);
    await publish({ capturing: true, progress: 0.5 });
    await publish({ valid: true, index: 21, runnerUp: 0, margin: 0.2 });
    expect(harmonyStore.get()).toEqual({ key: 9, scaleId: 'dorian' });
    expect(showToast).toHaveBeenCalledWith(true, 'Key set to A dorian: Harmony and Generate write in it now.');
    await setWorkingKeyFiles.idle();
    expect(JSON.parse(files['tessiva.json'])).toEqual({ version: 2, sets: {
      Other: { harmony: { key: 2, scaleId: 'major' }, colour: 'red' },
      'Night Drive': { harmony: { key: 9, scaleId: 'dorian' }, notes: 'keep' },
    } });
    stop();
  });

  it('keeps the working key when the stored one is out of range, and a new set is written with 2-space indentation', async () => {
    files = { 'tessiva.json': '{"sets": {"Night Drive": {"harmony": {"key": 13.5, "scaleId": "minor"}}}}' };
    setHarmony({ key: 4, scaleId: 'phrygian' });
    const stop = followSetWorkingKey();
    await locateProject();
    await setWorkingKeyFiles.idle();
    expect(harmonyStore.get()).toEqual({ key: 4, scaleId: 'phrygian' });
    setHarmony({ key: 5, scaleId: 'lydian' });
    await setWorkingKeyFiles.idle();
    expect(files['tessiva.json']).toBe('{\n  "sets": {\n    "Night Drive": {\n      "harmony": {\n        "key": 5,\n        "scaleId": "lydian"\n      }\n    }\n  }\n}');
    stop();
  });
});
