// The order in which the tools are declared to the model. A tool is
// registered under one of these names; any other name is refused.
export const CORE_TOOL_NAMES = Object.freeze([
  'get_set', 'get_selection', 'get_clip_notes', 'analyse_clip', 'write_clip', 'edit_clip', 'arp_from_clip',
  'ornament_clip', 'drum_fill', 'drum_break', 'chord_progression', 'list_progressions', 'list_scales', 'riser',
  'smooth_join', 'fire_clip', 'fire_scene', 'delete_clip', 'duplicate_clip', 'rename_clip', 'mixer',
  'set_device_parameter', 'get_device_parameters', 'load_device', 'arrange', 'find_in_browser', 'browse',
  'load_from_browser', 'audio_clip_from_file', 'copy_to_arrangement', 'locator', 'new_audio_track', 'select',
  'show_view', 'undo', 'capture_midi', 'edit_track', 'edit_scene', 'edit_device', 'clip_settings', 'clip_tools',
  'move_arrangement_clip', 'track_io', 'sidechain', 'song_settings', 'groove', 'rack', 'plugin_presets',
  'audio_to_midi', 'record_into_slot', 'automate', 'automate_arrangement', 'lay_out_sections', 'drum_pads',
  'meters', 'enable_instrument', 'warp_markers', 'take_lanes', 'return_tracks', 'song_actions', 'simpler',
  'bounce', 'probe', 'add_expression', 'sustain_pedal', 'sound_controls', 'shape_sound', 'movement', 'wubs',
  'bass_line', 'hats', 'eq', 'next_bars', 'device_on', 'transport',
]);

export const CHAIN_TOOL_NAMES = Object.freeze(['chain_recipe', 'chain_lint', 'mix_preset']);

// The clip tools in_range may run over the loop brace.
export const IN_RANGE_TOOL_NAMES = Object.freeze([
  'add_expression', 'sustain_pedal', 'edit_clip', 'clip_tools', 'clip_settings', 'analyse_clip', 'shape_sound',
  'automate', 'smooth_join', 'get_clip_notes',
]);

// The sibling plug-in's tools, declared last and in this order through the
// siblings seam of the registry.
export const SIBLING_TOOL_NAMES = Object.freeze([
  'plexarium_live', 'mix_contribution', 'find_space', 'duck_check', 'mix_check', 'song_pass', 'try_move', 'mix_fix',
  'mix_review', 'mix_target', 'plexarium_key', 'plexarium_snapshots', 'plexarium_capture',
]);
