// The tools that are one Live command: the model's input → the command and
// its params, defaults included.
import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeClock } from '../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from './framework/assistantCommand.js';
import { toolMakers } from './registry.js';

const TYPES = ['fire_clip', 'stop_all_clips', 'fire_scene', 'delete_clip', 'delete_arrangement_clip', 'duplicate_clip', 'set_clip_name',
  'get_device_parameters', 'load_device', 'search_browser', 'browse', 'load_browser_item', 'create_audio_clip', 'duplicate_to_arrangement',
  'jump_to_locator', 'create_audio_track', 'select', 'show_view', 'undo', 'capture_midi', 'set_device_enabled', 'set_track',
  'delete_track', 'duplicate_track', 'delete_scene', 'duplicate_scene', 'set_scene', 'move_device', 'delete_device', 'duplicate_device',
  'set_clip_properties', 'get_clip_info', 'quantize_clip', 'crop_clip', 'duplicate_loop', 'clear_envelopes', 'move_arrangement_clip',
  'set_track_io', 'get_track_io', 'device_sidechain', 'set_song', 'get_grooves', 'set_groove', 'rack_action', 'set_chain', 'get_rack',
  'plugin_presets', 'audio_to_midi', 'record_into_slot', 'set_clip_envelope', 'warp_markers', 'get_take_lanes', 'comp_takes', 'take_lane',
  'create_return_track', 'delete_return_track', 'song_action', 'simpler', 'probe', 'play_from', 'stop_playback'];

function tools() {
  const recorder = commandRecorder(Object.fromEntries(TYPES.map((type) => [type, {}])));
  const context = { cmd: makeAssistantCommand(recorder.send), clock: fakeClock() };
  const byName = new Map(toolMakers.core.map((make) => make(context)).map((tool) => [tool.name, tool]));
  return { recorder, byName };
}

const SESSION = { track_index: 1, clip_index: 2 };
const ARRANGEMENT = { track_index: 1, start: 8 };
const SELECT = { track_index: 2, zoom: { direction: 'up', steps: 2 }, view: 'arrangement', follow: true, extra: 'kept' };
const SONG = { swing_amount: 0.3, metronome: true, root_note: 2, anything: 'as given' };

describe('plain mappings', () => {
  it.each([
    ['fire_clip', { track_index: 1, clip_index: 3 }, 'fire_clip', { track_index: 1, clip_index: 3, stop: false }],
    ['fire_scene', { scene_index: 2 }, 'fire_scene', { scene_index: 2 }],
    ['fire_scene', {}, 'fire_scene', { scene_index: 0 }],
    ['fire_scene', { scene_index: 2, stop_all: true }, 'stop_all_clips', {}],
    ['delete_clip', { where: SESSION }, 'delete_clip', SESSION],
    ['delete_clip', { where: { track_index: 1 } }, 'delete_clip', { track_index: 1, clip_index: 0 }],
    ['delete_clip', { where: ARRANGEMENT }, 'delete_arrangement_clip', ARRANGEMENT],
    ['duplicate_clip', { track_index: 1, clip_index: 0, to_clip_index: 3 }, 'duplicate_clip',
      { track_index: 1, clip_index: 0, to_track_index: 1, to_clip_index: 3, replace: false }],
    ['rename_clip', { track_index: 1, clip_index: 0, name: 'Hook' }, 'set_clip_name', { track_index: 1, clip_index: 0, name: 'Hook' }],
    ['get_device_parameters', { return_index: 1, device_index: 0, track_index: 3 }, 'get_device_parameters', { return_index: 1, device_index: 0 }],
    ['load_device', { track_index: 2 }, 'load_device', { track_index: 2, name: 'Auto Filter' }],
    ['find_in_browser', { query: 'warm pad' }, 'search_browser', { query: 'warm pad', limit: 20 }],
    ['find_in_browser', { query: 'kit', root: 'drums', limit: 5 }, 'search_browser', { query: 'kit', root: 'drums', limit: 5 }],
    ['browse', {}, 'browse', { path: '' }],
    ['load_from_browser', { track_index: 1, uri: 'u:1' }, 'load_browser_item', { track_index: 1, uri: 'u:1' }],
    ['audio_clip_from_file', { track_index: 4, file_path: '/a.wav', start: 16, clip_index: 2 }, 'create_audio_clip',
      { track_index: 4, file_path: '/a.wav', start: 16, replace: false }],
    ['audio_clip_from_file', { track_index: 4, file_path: '/a.wav' }, 'create_audio_clip',
      { track_index: 4, file_path: '/a.wav', clip_index: 0, replace: false }],
    ['copy_to_arrangement', { track_index: 1, clip_index: 0 }, 'duplicate_to_arrangement', { track_index: 1, clip_index: 0, start: 0 }],
    ['copy_to_arrangement', { track_index: 1, clip_index: 0, start: 4, starts: [0, 16] }, 'duplicate_to_arrangement',
      { track_index: 1, clip_index: 0, starts: [0, 16] }],
    ['locator', { action: 'jump', name: 'Drop' }, 'jump_to_locator', { name: 'Drop' }],
    ['new_audio_track', {}, 'create_audio_track', { index: -1, name: '' }],
    ['select', SELECT, 'select', SELECT],
    ['show_view', {}, 'show_view', { view: 'arrangement' }],
    ['undo', {}, 'undo', { redo: false }],
    ['capture_midi', {}, 'capture_midi', { destination: 'auto' }],
    ['device_on', { track_index: 1, device_index: 2, enabled: 'yes' }, 'set_device_enabled', { track_index: 1, device_index: 2, enabled: false }],
    ['edit_track', { action: 'set', track_index: 1, color_index: 5 }, 'set_track', { track_index: 1, color_index: 5 }],
    ['edit_track', { action: ' Delete ', track_index: 1 }, 'delete_track', { track_index: 1 }],
    ['edit_track', { action: 'delete' }, 'delete_track', { track_index: -1 }],
    ['edit_track', { action: 'copy', track_index: 3 }, 'duplicate_track', { track_index: 3 }],
    ['edit_scene', { action: 'DELETE' }, 'delete_scene', { scene_index: -1 }],
    ['edit_scene', { action: 'Duplicate', scene_index: 1 }, 'duplicate_scene', { scene_index: 1 }],
    ['edit_scene', { action: 'set', scene_index: 1, tempo: 0 }, 'set_scene', { scene_index: 1, tempo: 0 }],
    ['edit_device', { action: 'move', track_index: 1, device_index: 2, to_index: 0 }, 'move_device', { track_index: 1, device_index: 2, to_index: 0 }],
    ['edit_device', { action: 'Delete', track_index: 1, device_index: 2 }, 'delete_device', { track_index: 1, device_index: 2 }],
    ['edit_device', { action: 'delete', track_index: 1 }, 'delete_device', { track_index: 1, device_index: -1 }],
    ['edit_device', { track_index: 1, device_index: 2 }, 'duplicate_device', { track_index: 1, device_index: 2 }],
    ['clip_settings', { where: SESSION }, 'get_clip_info', SESSION],
    ['clip_settings', { where: SESSION, properties: {} }, 'get_clip_info', SESSION],
    ['clip_settings', { where: ARRANGEMENT, properties: { muted: true } }, 'set_clip_properties', { ...ARRANGEMENT, properties: { muted: true } }],
    ['clip_tools', { where: SESSION, action: 'quantize' }, 'quantize_clip', { ...SESSION, grid: '1/16', amount: 1 }],
    ['clip_tools', { where: SESSION, action: 'Crop' }, 'crop_clip', SESSION],
    ['clip_tools', { where: SESSION, action: 'double_loop' }, 'duplicate_loop', SESSION],
    ['clip_tools', { where: SESSION, action: 'clear_envelopes', parameter: 'Cutoff' }, 'clear_envelopes', SESSION],
    ['clip_tools', { where: SESSION, action: 'clear_envelopes', device_index: 1, parameter: 'Cutoff' }, 'clear_envelopes',
      { ...SESSION, device_index: 1, parameter: 'Cutoff' }],
    ['move_arrangement_clip', { track_index: 1, start: 8, to_start: 16 }, 'move_arrangement_clip', { track_index: 1, start: 8, to_start: 16 }],
    ['track_io', { track_index: 2 }, 'get_track_io', { track_index: 2 }],
    ['track_io', { track_index: 2, monitoring: 'in', arm: true }, 'set_track_io', { track_index: 2, monitoring: 'in', arm: true }],
    ['sidechain', { track_index: 1, device_index: 0, input: 'Drums' }, 'device_sidechain', { track_index: 1, device_index: 0, input: 'Drums' }],
    ['song_settings', SONG, 'set_song', SONG],
    ['groove', { where: SESSION }, 'get_grooves', {}],
    ['groove', { groove_index: 1, timing: 50, where: ARRANGEMENT }, 'set_groove', { groove_index: 1, timing: 50, ...ARRANGEMENT }],
    ['rack', { track_index: 0, device_index: 0, action: 'store_variation', chain_index: 'x', variation_index: 2 }, 'rack_action',
      { track_index: 0, device_index: 0, action: 'store_variation', variation_index: 2 }],
    ['rack', { track_index: 0, device_index: 0, chain_index: 1, mute: true, solo: 'no' }, 'set_chain',
      { track_index: 0, device_index: 0, chain_index: 1, mute: true }],
    ['rack', { track_index: 0, device_index: 0, mute: true }, 'get_rack', { track_index: 0, device_index: 0 }],
    ['plugin_presets', { track_index: 3, device_index: 0, preset_index: 4 }, 'plugin_presets', { track_index: 3, device_index: 0, preset_index: 4 }],
    ['audio_to_midi', { where: SESSION }, 'audio_to_midi', { ...SESSION, mode: 'melody' }],
    ['record_into_slot', { track_index: 1, clip_index: 2 }, 'record_into_slot', { track_index: 1, clip_index: 2 }],
    ['warp_markers', { where: SESSION, beat_time: 4, distance: 'far' }, 'warp_markers', { ...SESSION, action: 'list', beat_time: 4 }],
    ['take_lanes', { track_index: 4 }, 'get_take_lanes', { track_index: 4 }],
    ['take_lanes', { track_index: 4, action: 'comp' }, 'comp_takes', { track_index: 4, segments: [] }],
    ['take_lanes', { track_index: 4, action: 'rename', lane_index: 1, name: 'Best' }, 'take_lane',
      { track_index: 4, lane_index: 1, name: 'Best', action: 'rename' }],
    ['return_tracks', { action: 'Delete ' }, 'delete_return_track', { return_index: -1 }],
    ['return_tracks', { action: 'add', name: 'Verb', device: 'Reverb' }, 'create_return_track', { name: 'Verb', device: 'Reverb' }],
    ['song_actions', { action: 'jump_by', beats: 4 }, 'song_action', { action: 'jump_by', beats: 4 }],
    ['simpler', { track_index: 1, device_index: 0, playback_mode: 2 }, 'simpler', { track_index: 1, device_index: 0, playback_mode: 2 }],
    ['probe', {}, 'probe', {}],
    ['probe', { deep: true }, 'probe', { deep: true }],
    ['transport', {}, 'play_from', {}],
    ['transport', { beats: 6 }, 'play_from', { beats: 6 }],
    ['transport', { play: false, bar: 9 }, 'stop_playback', {}],
  ])('%s %j → %s', async (name, input, type, params) => {
    const { recorder, byName } = tools();
    await byName.get(name).run(input);
    expect(recorder.calls).toEqual([{ type, params }]);
  });

  it('automate draws a ramp when no points are given, and clears unless clear is false', async () => {
    const { recorder, byName } = tools();
    await byName.get('automate').run({ where: SESSION, parameter: 'Cutoff', points: [{ time: 1, value: 'x' }], clear: false, db: true });
    await byName.get('automate').run({ where: SESSION, mixer: 'Volume', parameter: 'Volume' });
    const [given, drawn] = recorder.calls.map((call) => call.params);
    expect(given).toEqual({ ...SESSION, device_index: 0, parameter: 'Cutoff', points: [{ time: 1, value: 0 }], db: true, clear: false });
    expect(drawn.clear).toBe(true);
    expect(drawn.mixer).toBe('Volume');
    expect(drawn.points.at(0)).toEqual({ time: 0, value: 0 });
    expect(drawn.points.at(-1)).toEqual({ time: 4, value: 1 });
  });

  it('clip_tools refuses an action outside its four and sends nothing', async () => {
    const { recorder, byName } = tools();
    await expect(byName.get('clip_tools').run({ where: SESSION, action: 'reverse' }))
      .rejects.toThrow('clip_tools does quantize, crop, double_loop, clear_envelopes; the clip is unchanged');
    expect(recorder.calls).toEqual([]);
  });
});
