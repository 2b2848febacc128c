// The tools that reach Live, run on the real Remote Script in the fake Live:
// what each changes there, and what a refusal leaves as it was.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { fakeClock, fakeLiveSuite } from '../../../tests/fakes/liveKit/index.js';
import { toolMakers } from './registry.js';
import { firstNumber } from './shared/setByDisplay.js';

const at = fakeLiveSuite('session_tools.json');
const DRUMS = 0;
const BASS = 1;
const KEYS = 2;
const LEAD = 3;
const VOX = 4;
const SPARE = 5;

const sent = [];
const cmd = (type, params) => {
  sent.push(type);
  return at.cmd(type, params);
};
const tool = (name) => toolMakers.core.map((make) => make({ cmd, clock: fakeClock() })).find((t) => t.name === name);
const run = (name, input) => tool(name).run(input);
const tracks = async () => (await at.cmd('get_tracks', {})).tracks;
const names = async () => (await tracks()).map((t) => t.name);

const switches = (track, devices) => Promise.all(devices.map(async (device) => (await at.cmd('get_device_parameters', { track_index: track, device_index: device }))
  .parameters.find((p) => p.name === 'Device On').display));

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessiva-tools-'));
afterAll(() => fs.rmSync(folder, { recursive: true, force: true }));

function silentWav(name, seconds = 2, rate = 22050) {
  const samples = seconds * rate;
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + samples * 2, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(samples * 2, 40);
  const file = path.join(folder, name);
  fs.writeFileSync(file, Buffer.concat([header, Buffer.alloc(samples * 2)]));
  return file;
}

describe('set_device_parameter on the fake Live', () => {
  it('matches "250 ms" on a plug-in whose display lags by reading back', async () => {
    const result = await run('set_device_parameter', { track_index: LEAD, device_index: 0, parameter: 'Delay Time', target_display: '250 ms' });
    expect(result.note).toMatch(/set by reading back/);
    expect(Math.abs(firstNumber(result.display) - 250)).toBeLessThan(0.5);
    const read = await run('get_device_parameters', { track_index: LEAD, device_index: 0 });
    expect(read.parameters.find((p) => p.name === 'Delay Time').value).toBeCloseTo(250, -1);
  });

  it('sets a value in one command, and does not retry an error of another kind', async () => {
    sent.length = 0;
    await run('set_device_parameter', { track_index: KEYS, device_index: 0, parameter: 'Volume', value: 0.5 });
    expect(sent).toEqual(['set_device_parameter']);
    sent.length = 0;
    await expect(run('set_device_parameter', { track_index: LEAD, device_index: 0, parameter: 'Feedback', target_display: '40 %' })).rejects.toThrow();
    expect(sent).toEqual(['set_device_parameter']);
  });
});

describe('enable_instrument on the fake Live', () => {
  it('switches the instrument on and says its Dynamics sit at the minimum', async () => {
    const result = await run('enable_instrument', { track_index: KEYS });
    expect(result).toMatchObject({ track: 'Keys', enabled: true });
    expect(result.note).toBe('Dynamics sit at 0.01 %: the instrument will be near silent until they are ridden (add_expression) or raised (shape_sound).');
    expect(await switches(KEYS, [0])).toEqual(['On']);
  });

  it('switches every device off, in chain order, with no note', async () => {
    const result = await run('enable_instrument', { track_index: KEYS, enabled: false, all_devices: true });
    expect(result.devices).toHaveLength(2);
    expect(result.note).toBeUndefined();
    expect(await switches(KEYS, [0, 1])).toEqual(['Off', 'Off']);
  });

  it.each([
    [{ track_index: VOX }, 'Vox has no instrument'],
    [{ track_index: 40 }, 'Track 40 does not exist'],
  ])('refuses %j', async (input, message) => {
    await expect(run('enable_instrument', input)).rejects.toThrow(message);
  });
});

describe('mixer, arrange and the browser on the fake Live', () => {
  it('sets the return named "reverb", and send B of a track', async () => {
    const set = await run('mixer', { return_name: 'reverb', volume_db: -6 });
    expect(set.volume).toMatchObject({ track: 'Reverb' });
    const sent = await run('mixer', { track_index: BASS, sends: [{ send_index: 1 }], mute: true });
    expect(sent.sends[0]).toMatchObject({ send: 1, display: '-12.0 dB' });
    const { tracks: listed, returns } = await at.cmd('get_tracks', {});
    expect(returns[0].volume_db).toBeCloseTo(-6, 0);
    expect(listed[BASS].muted).toBe(true);
  });

  it('arranges tempo, loop, a scene and a track, each under its key', async () => {
    const result = await run('arrange', { tempo: 128, loop_start: 16, loop_length: 8, new_scene: 'Drop', new_track: 'Hook' });
    expect(Object.keys(result)).toEqual(['tempo', 'loop', 'scene', 'track']);
    const session = await at.cmd('get_session_info', {});
    expect(session.tempo).toBe(128);
    expect((await names()).at(-1)).toBe('Hook');
    await run('edit_track', { action: 'delete', track_index: (await names()).length - 1 });
  });

  it('finds a kit in the browser and loads it', async () => {
    const found = await run('find_in_browser', { query: '808 core', root: 'drums' });
    const item = found.items.find((i) => i.name === '808 Core Kit');
    await run('load_from_browser', { track_index: BASS, path: item.path });
    expect((await tracks())[BASS].devices.map((d) => d.class_name)).toEqual(['DrumGroupDevice', 'AutoFilter']);
    const roots = await run('browse', {});
    expect(JSON.stringify(roots)).toContain('audio_effects');
  });
});

describe('set editing on the fake Live', () => {
  it('"Delete" deletes the track; a delete without an index deletes nothing', async () => {
    await run('edit_track', { action: 'duplicate', track_index: BASS });
    expect((await names()).slice(0, 3)).toEqual(['Drums', 'Bass', 'Bass']);
    await run('edit_track', { action: 'Delete', track_index: 2 });
    const before = await names();
    expect(before.slice(0, 3)).toEqual(['Drums', 'Bass', 'Keys']);
    await expect(run('edit_track', { action: 'delete' })).rejects.toThrow();
    await expect(run('edit_scene', { action: 'delete' })).rejects.toThrow();
    await expect(run('edit_device', { action: 'delete', track_index: KEYS })).rejects.toThrow();
    await expect(run('return_tracks', { action: 'delete' })).rejects.toThrow();
    expect(await names()).toEqual(before);
    expect((await tracks())[KEYS].devices).toHaveLength(2);
    expect((await at.cmd('get_tracks', {})).returns).toHaveLength(2);
  });

  it('adds and removes a return, a scene and an audio track', async () => {
    await run('return_tracks', { action: 'create', name: 'Plate' });
    const { returns } = await at.cmd('get_tracks', {});
    expect(returns.map((r) => r.name)).toEqual(['Reverb', 'Delay', 'Plate']);
    await run('return_tracks', { action: 'delete', return_index: 2 });
    await run('edit_scene', { action: 'set', scene_index: 1, name: 'Chorus' });
    expect((await at.cmd('get_scenes', {})).scenes[1].name).toBe('Chorus');
    await run('new_audio_track', { name: 'Print' });
    expect((await names()).at(-1)).toBe('Print');
    await run('edit_track', { action: 'delete', track_index: (await names()).length - 1 });
  });
});

describe('audio, takes, grooves and Simpler on the fake Live', () => {
  it('places a file, lists its warp markers and turns it into MIDI', async () => {
    const file = silentWav('loop.wav');
    await run('audio_clip_from_file', { track_index: VOX, file_path: file, clip_index: 0 });
    const markers = await run('warp_markers', { where: { track_index: VOX, clip_index: 0 } });
    expect(Array.isArray(markers.markers)).toBe(true);
    const before = (await names()).length;
    await run('audio_to_midi', { where: { track_index: VOX, clip_index: 0 }, mode: 'drums' });
    expect((await names()).length).toBe(before + 1);
  });

  it('reads take lanes, grooves, a Simpler and what Live allows', async () => {
    expect(await run('take_lanes', { track_index: VOX })).toHaveProperty('lanes');
    const grooves = await run('groove', {});
    expect(JSON.stringify(grooves)).toContain('MPC 16 Swing-56');
    await run('simpler', { track_index: SPARE, device_index: 0, playback_mode: 1 });
    expect(await run('probe', {})).toHaveProperty('live_version');
    expect(await run('track_io', { track_index: DRUMS })).toHaveProperty('input');
  });
});
