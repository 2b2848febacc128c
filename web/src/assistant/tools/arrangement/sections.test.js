import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { makeLayOutSections } from './sections.js';

function sections(locators) {
  const recorder = commandRecorder({
    get_locators: { locators },
    fill_arrangement: (params) => {
      if (params.track_index === 9) throw new Error('Track 9 does not exist');
      return { clips: 1 };
    },
  });
  return { recorder, tool: makeLayOutSections({ cmd: makeAssistantCommand(recorder.send) }) };
}

const fills = (recorder) => recorder.calls.filter((c) => c.type === 'fill_arrangement').map((c) => c.params);
const LOCATORS = [{ name: 'Drop', time: 64 }, { name: 'Intro', time: 0 }, { name: 'Break', time: 96 }];

describe('lay_out_sections', () => {
  it('starts at locators (any case) and runs to the next boundary; the last without bars fills 8 bars', async () => {
    const { recorder, tool } = sections(LOCATORS);
    const result = await tool.run({
      sections: [
        { locator: 'intro', clips: [{ track_index: 0, clip_index: 0 }] },
        { start_bar: 5, bars: 2, clips: [{ track_index: 1, clip_index: 0 }] },
        { locator: 'BREAK', clips: [{ track_index: 9, clip_index: 1 }, { track_index: 2, clip_index: 1 }] },
      ],
    });
    expect(fills(recorder)).toEqual([
      { track_index: 0, clip_index: 0, start: 0, length: 16 },
      { track_index: 1, clip_index: 0, start: 16, length: 8 },
      { track_index: 9, clip_index: 1, start: 96, length: 32 },
      { track_index: 2, clip_index: 1, start: 96, length: 32 },
    ]);
    expect(result.placed).toEqual([
      { section: 'Intro', clips: 1, track_epoch: 1 },
      { section: 'bar 5', clips: 1, track_epoch: 1 },
      { section: 'Break', track_index: 9, clip_index: 1, error: 'Track 9 does not exist' },
      { section: 'Break', clips: 1, track_epoch: 1 },
    ]);
  });

  it('counts bars in beats_per_bar, with no locators at all', async () => {
    const { recorder, tool } = sections([]);
    await tool.run({ beats_per_bar: 3, sections: [{ start_bar: 3, clips: [{ track_index: 0 }] }] });
    expect(fills(recorder)).toEqual([{ track_index: 0, clip_index: 0, start: 6, length: 24 }]);
  });

  it('names the locators there are when one is missing, and places nothing', async () => {
    const { recorder, tool } = sections(LOCATORS);
    await expect(tool.run({ sections: [{ start_bar: 1, clips: [{ track_index: 0 }] }, { locator: 'Outro' }] }))
      .rejects.toThrow('No locator called Outro (locators: Intro, Drop, Break)');
    expect(fills(recorder)).toEqual([]);
  });
});
