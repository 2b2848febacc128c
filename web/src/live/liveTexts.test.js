import { describe, expect, it } from 'vitest';
import { failedFindTrack, normaliseFindTrack } from './findTrack.js';
import { normaliseLiveStatus } from './liveStatus.js';
import { failedLiveTest, normaliseLiveTest } from './liveTest.js';
import { findText, installOutcome, installState, stateText, testText } from './liveTexts.js';
import { parsePort, portDigits } from './PortSettings.jsx';

const DEFAULT = '/home/you/Documents/Ableton/User Library/Remote Scripts';
const status = (fields) => normaliseLiveStatus({ defaultScriptDir: DEFAULT, scriptDir: DEFAULT, ...fields });
const session = (tracks, fields = {}) => normaliseLiveTest({
  ok: true, rttMs: 12, session: { live_version: '12.1.5', tempo: 124, is_playing: true, ...fields },
  tracks: { tracks: Array.from({ length: tracks }, (_, index) => ({ index, name: `T${index}` })), returns: [{ name: 'A' }], master: { name: 'Main' } },
});

describe('the state line', () => {
  it.each([
    ['no status yet', null, 'Not set up yet. Three steps, about a minute.'],
    ['nothing installed', status({}), 'Not set up yet. Three steps, about a minute.'],
    ['installed, Live silent', status({ installed: true, port: 9880 }), 'Script installed, Live is not answering on port 9880.'],
    ['connected', status({ connected: true, installed: true, liveVersion: '12.1.5', remoteVersion: '0.9.0' }), 'Connected to Live 12.1.5 (script 0.9.0) on port 9879.'],
    ['connected to a script without a version', status({ connected: true, liveVersion: '11.3' }), 'Connected to Live 11.3 (script ?) on port 9879.'],
  ])('says %s', (_, given, text) => {
    expect(stateText(given)).toBe(text);
  });
});

describe('the install note', () => {
  const custom = " Custom folder; if Live's User Library moved, point this at its Remote Scripts folder.";
  it.each([
    ['while no status has arrived', null, '', 'Checking…'],
    ['with nothing installed', status({}), DEFAULT, 'Not installed.'],
    ['with the build\'s own version', status({ installed: true, installedVersion: '0.9.0', bundledVersion: '0.9.0' }), DEFAULT, 'Installed, version 0.9.0.'],
    ['with an older version', status({ installed: true, installedVersion: '0.8.0', bundledVersion: '0.9.0' }), DEFAULT,
      'Installed version 0.8.0; this build ships 0.9.0. Install again to update.'],
    ['with a script of no version', status({ installed: true, installedVersion: 'unknown', bundledVersion: '0.9.0' }), DEFAULT,
      'Installed version unknown; this build ships 0.9.0. Install again to update.'],
    ['with a custom folder', status({}), '/music/Remote Scripts', `Not installed.${custom}`],
    ['with the default folder between blanks', status({}), `  ${DEFAULT} `, 'Not installed.'],
  ])('reads %s', (_, given, folder, text) => {
    expect(installState(given, folder)).toBe(text);
  });

  it.each([
    ['no answer', null, { ok: false, text: 'The plug-in did not answer.' }],
    ['a success', status({ installOk: true, installError: '', installedVersion: '0.9.0' }), { ok: true, text: 'Installed version 0.9.0. Restart Live, then do step 2.' }],
    ['a failure', status({ installOk: false, installError: 'Could not write /x/TessivaLive/__init__.py' }), { ok: false, text: 'Could not write /x/TessivaLive/__init__.py' }],
    ['a failure without words', status({ installOk: false, installError: '' }), { ok: false, text: 'Install failed.' }],
    ['an answer without an outcome', status({}), { ok: false, text: 'Install failed.' }],
  ])('tells the outcome of %s', (_, answer, outcome) => {
    expect(installOutcome(answer)).toEqual(outcome);
  });
});

describe('the test line', () => {
  it.each([
    ['one track, in the singular', session(1), 'Live 12.1.5 answered in 12 ms. 124.0 BPM, 4/4, 1 track, playing.'],
    ['two tracks, in the plural, not counting returns or Main', session(2), 'Live 12.1.5 answered in 12 ms. 124.0 BPM, 4/4, 2 tracks, playing.'],
    ['no tracks, stopped', session(0, { is_playing: false, tempo: 97.45, signature_numerator: 7, signature_denominator: 8 }),
      'Live 12.1.5 answered in 12 ms. 97.5 BPM, 7/8, 0 tracks, stopped.'],
    ['an answer under a millisecond', { ...session(3), rttMs: 0 }, 'Live 12.1.5 answered in under 1 ms. 124.0 BPM, 4/4, 3 tracks, playing.'],
    ['a failure', failedLiveTest('Live did not answer in time. A dialog open in Live blocks its scripts; close it and try again.'),
      'Live did not answer in time. A dialog open in Live blocks its scripts; close it and try again.'],
  ])('says %s', (_, result, text) => {
    expect(testText(result)).toBe(text);
  });
});

describe('the find line', () => {
  const found = (fields) => normaliseFindTrack({ ok: true, best: 'Bass', samples: 30, ...fields });
  it.each([
    ['a confident match', found({ confident: true, candidates: [{ name: 'Bass', score: 0.91 }, { name: 'Main', score: 0.405 }, { name: 'Kick', score: 0.1 }] }),
      'This is Bass; named it. Bass 0.91, Main 0.41, Kick 0.10.'],
    ['a guess', found({ confident: false, candidates: [{ name: 'Bass', score: 0.9 }, { name: 'Kick', score: 0.8 }] }), 'Not sure. Closest: Bass. Bass 0.90, Kick 0.80.'],
    ['the only candidate', found({ confident: true, candidates: [{ name: 'Bass', score: 1 }] }), 'This is Bass; named it.'],
    ['a failure', failedFindTrack('No track in Live has Tessiva on it yet.'), 'No track in Live has Tessiva on it yet.'],
  ])('says %s', (_, result, text) => {
    expect(findText(result)).toBe(text);
  });
});

describe('the port field', () => {
  it.each([
    ['9880', 9880], ['1024', 1024], ['65535', 65535], ['09880', 9880],
    ['80', null], ['1023', null], ['65536', null], ['70000', null], ['', null], ['98 80', null],
  ])('reads %j as %j', (text, port) => {
    expect(parsePort(text)).toBe(port);
  });

  it('keeps digits only', () => {
    expect(portDigits('98a8-0.5 ')).toBe('98805');
    expect(portDigits('１２')).toBe('');
  });
});
