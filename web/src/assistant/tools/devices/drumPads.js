// drum_pads: read a Drum Rack's pads, or change one pad's chain.
import { list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { givenFields } from '../shared/commandTool.js';
import { numberOr } from '../shared/inputs.js';
import { flag, integer, number, text } from '../shared/schemaParts.js';

const CHANGES = ['choke_group', 'volume_db', 'pan', 'sends_db', 'in_note', 'out_note', 'mute', 'solo', 'name'];
const NO_PAD = 'Name the pad to change: note (its MIDI note) or pad_name';

const isDrumRack = (device) => device?.class_name === 'DrumGroupDevice' || String(device?.name ?? '').toLowerCase().includes('drum rack');

export const makeDrumPads = ({ cmd }) => defineTool({
  name: 'drum_pads',
  description: 'A Drum Rack\'s pads: without changes lists them (detail adds each pad\'s devices). To change one pad give note (its MIDI note) or pad_name and any of choke_group (0-16), volume_db, pan, sends_db (a list, A first), in_note, out_note (the note its chain receives and plays), mute, solo, name.',
  input_schema: {
    type: 'object',
    properties: {
      track_index: integer(),
      device_index: integer('the Drum Rack; found on the track when left out'),
      detail: flag(),
      note: integer('MIDI note of the pad'),
      pad_name: text(),
      chain_index: integer('a chain of that pad'),
      choke_group: integer('0-16'),
      volume_db: number(),
      pan: number('-1..1'),
      sends_db: { type: 'array', items: { type: 'number' }, description: 'A first' },
      in_note: integer(),
      out_note: integer(),
      mute: flag(),
      solo: flag(),
      name: text(),
    },
    required: ['track_index'],
  },
  run: async (input) => {
    const trackIndex = numberOr(input.track_index, 0);
    const track = list((await cmd('get_tracks', {}))?.tracks)[trackIndex];
    const devices = list(track?.devices);
    const rack = typeof input.device_index === 'number' ? devices[input.device_index] : devices.find(isDrumRack);
    if (!rack) throw new Error(`${track?.name ?? `Track ${trackIndex}`} has no Drum Rack at the top of its chain`);
    const address = { track_index: trackIndex, device_index: numberOr(rack.index, devices.indexOf(rack)) };
    const changes = givenFields(input, CHANGES);
    if (Object.keys(changes).length === 0) return cmd('get_drum_pads', { ...address, detail: input.detail === true });
    let pad;
    if (typeof input.note === 'number') pad = { note: input.note };
    else if (typeof input.pad_name === 'string') pad = { pad_name: input.pad_name };
    else throw new Error(NO_PAD);
    return cmd('set_drum_pad', {
      ...address, ...pad, ...(typeof input.chain_index === 'number' ? { chain_index: input.chain_index } : {}), ...changes,
    });
  },
});
