// Song-wide settings, song commands, the groove pool and what Live allows.
import { isObject } from '../../../bridge/read.js';
import { commandTool, without } from '../shared/commandTool.js';
import { placeOf, placeParams } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { flag, integer, number, oneOf, text } from '../shared/schemaParts.js';

export const makeSongSettings = commandTool({
  name: 'song_settings',
  description: 'Sets song-wide settings: key (root_note 0-11, scale_name), swing and groove amounts, time signature, metronome, record and overdub switches, automation record, launch and record quantization (Live\'s codes), punch in and out, back to arranger, Link and its start/stop sync, tempo follower, scale mode. Only the fields given change.',
  properties: {
    root_note: integer('0 C .. 11 B'), scale_name: text(), swing_amount: number('0-1'), groove_amount: number('0-1'),
    signature_numerator: integer(), signature_denominator: integer(), metronome: flag(), record_mode: flag(),
    arrangement_overdub: flag(), session_automation_record: flag(), clip_trigger_quantization: integer(),
    midi_recording_quantization: integer(), punch_in: flag(), punch_out: flag(), back_to_arranger: flag(),
    link: flag(), link_start_stop_sync: flag(), tempo_follower: flag(), overdub: flag(), session_record: flag(),
    scale_mode: flag(),
  },
  command: (input) => ['set_song', input],
});

export const makeSongActions = commandTool({
  name: 'song_actions',
  description: 'Runs one of Live\'s song commands: tap tempo, re-enable automation, capture and insert scene, session record, jump to the next or previous cue, jump by beats, stop all clips, play the selection, force the Link beat time.',
  properties: {
    action: oneOf(['tap_tempo', 're_enable_automation', 'capture_and_insert_scene', 'trigger_session_record', 'jump_to_next_cue',
      'jump_to_prev_cue', 'jump_by', 'stop_all_clips', 'play_selection', 'force_link_beat_time']),
    length: number(), beats: number(), quantized: flag(),
  },
  required: ['action'],
  command: (input) => ['song_action', input],
});

export const makeGroove = commandTool({
  name: 'groove',
  description: 'Without groove_index lists the groove pool. With it sets that groove\'s timing, random, quantization (0-100) and velocity (-100..100), and gives it to the clip at where when given.',
  properties: {
    groove_index: integer(), where: whereSchema, timing: number(), random: number(), quantization: number('0-100'), velocity: number('-100..100'),
  },
  command: (input) => (typeof input.groove_index !== 'number'
    ? ['get_grooves', {}]
    : ['set_groove', { ...without(input, 'where'), ...(isObject(input.where) ? placeParams(placeOf(input)) : {}) }]),
});

export const makeProbe = commandTool({
  name: 'probe',
  description: 'Reports what this Live and the Live-side script TessivaLive allow: versions, undo grouping, arrangement clips and envelopes, audio clips, audio to MIDI, song key, grooves, take lanes, Link, scene signatures, return tracks; and what Live keeps from scripts (follow actions, freeze, Max for Live modulation). deep adds every name Live\'s song, track, clip, scene and mixer objects expose. Call it when a tool fails in a way that looks like a missing feature.',
  properties: { deep: flag() },
  command: (input) => ['probe', input.deep === true ? { deep: true } : {}],
});
