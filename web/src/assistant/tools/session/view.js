// Moving Live's view and selection, and undo: nothing in the set changes.
import { commandTool } from '../shared/commandTool.js';
import { textOr } from '../shared/inputs.js';
import { addressProperties, flag, integer, number, oneOf } from '../shared/schemaParts.js';

const VIEWS = ['session', 'arrangement', 'clip', 'devices', 'browser'];
const move = {
  type: 'object',
  properties: { direction: oneOf(['up', 'down', 'left', 'right']), steps: integer(), wide: flag() },
};

export const makeSelect = commandTool({
  name: 'select',
  description: 'Selects in Live and moves its view: a track, return, scene, clip (slot or arrangement start), device or rack chain; shows or collapses devices and chains; zooms and scrolls; shows and focuses a view; follow switches Follow. Changes nothing in the set.',
  properties: {
    track_index: addressProperties.track_index,
    return_index: addressProperties.return_index,
    scene_index: integer(),
    clip_index: integer(),
    start: number('arrangement clip start, beats'),
    device_index: integer(),
    chain_path: addressProperties.chain_path,
    chain_index: integer(),
    collapsed: flag(),
    show_chains: flag(),
    zoom: move,
    scroll: move,
    view: oneOf(VIEWS),
    focus: oneOf(VIEWS),
    follow: flag(),
  },
  command: (input) => ['select', input],
});

export const makeShowView = commandTool({
  name: 'show_view',
  description: 'Shows one of Live\'s views.',
  properties: { view: oneOf(VIEWS) },
  required: ['view'],
  command: (input) => ['show_view', { view: textOr(input.view, 'arrangement') }],
});

export const makeUndo = commandTool({
  name: 'undo',
  description: 'Undoes Live\'s last step (redo true redoes). Each write of the assistant is one undo step in Live.',
  properties: { redo: flag() },
  command: (input) => ['undo', { redo: input.redo === true }],
});
