import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { makeTransport } from './transport.js';

describe('transport', () => {
  it.each([
    [[4, 4], { bar: 9 }, 32],
    [[3, 4], { bar: 9 }, 24],
    [[6, 8], { bar: 3, beats: 100 }, 6],
    [[4, 4], { bar: 1 }, 0],
  ])('in %j plays %j from beat %d', async ([numerator, denominator], input, beats) => {
    const recorder = commandRecorder({
      get_session_info: { signature_numerator: numerator, signature_denominator: denominator, is_playing: false },
      play_from: {},
    });
    await makeTransport({ cmd: makeAssistantCommand(recorder.send) }).run(input);
    expect(recorder.calls.at(-1)).toEqual({ type: 'play_from', params: { beats } });
  });
});
