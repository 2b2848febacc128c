// The model's side of the Assistant tab's write turn, for the fake provider:
// read the set, then write a bass clip into Bass's slot 1, which holds Riff.
import { anthropicMessage, textBlock, toolUse } from './providers.js';

export const BASS = 1;
export const WRITE_NOTES = Object.freeze([
  { pitch: 40, start: 0, duration: 1, velocity: 100 }, { pitch: 43, start: 2, duration: 1, velocity: 90 },
]);

export const writeTurnAnswers = () => [
  anthropicMessage([toolUse('t1', 'get_set', {})], 'tool_use'),
  anthropicMessage([toolUse('t2', 'write_clip', {
    track_name: 'Bass', track_index: BASS, where: { track_index: BASS, clip_index: 0 }, length: 4, notes: WRITE_NOTES,
  })], 'tool_use'),
  anthropicMessage([textBlock('Slot 1 on Bass has Riff in it; pick a slot on the card.\nNext: Write it to slot 2 | A fill on Drums | Darker')]),
];
