// lay_out_sections: session clips tiled into the arrangement, section by
// section, from locators or bars.
import { isObject, list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { numberOr } from '../shared/inputs.js';
import { integer, number, text } from '../shared/schemaParts.js';

const LAST_BARS = 8;
const messageOf = (error) => (error instanceof Error ? error.message : String(error));

function sectionsOf(input, locators, perBar) {
  return list(input.sections).filter(isObject).map((section) => {
    if (typeof section.locator === 'string') {
      const wanted = section.locator.toLowerCase();
      const found = locators.find((l) => String(l?.name ?? '').toLowerCase() === wanted);
      if (!found) throw new Error(`No locator called ${section.locator} (locators: ${locators.map((l) => l.name).join(', ')})`);
      return { section, start: numberOr(found.time, 0), name: String(found.name) };
    }
    const start = (numberOr(section.start_bar, 1) - 1) * perBar;
    return { section, start, name: `bar ${start / perBar + 1}` };
  });
}

export const makeLayOutSections = ({ cmd }) => defineTool({
  name: 'lay_out_sections',
  description: 'Lays session clips out in the arrangement, section by section: each section starts at a locator (by name) or start_bar and lasts bars, else until the next locator or section, else 8 bars; each of its clips is tiled end to end over it.',
  input_schema: {
    type: 'object',
    properties: {
      sections: {
        type: 'array',
        items: {
          type: 'object',
          properties: {
            locator: text('a locator\'s name'), start_bar: number('1-based'), bars: number(),
            clips: { type: 'array', items: { type: 'object', properties: { track_index: integer(), clip_index: integer() } } },
          },
        },
      },
      beats_per_bar: number('4'),
    },
    required: ['sections'],
  },
  run: async (input) => {
    const perBar = numberOr(input.beats_per_bar, 4);
    const locators = list((await cmd('get_locators', {}))?.locators).filter(isObject)
      .sort((a, b) => numberOr(a.time, 0) - numberOr(b.time, 0));
    const sections = sectionsOf(input, locators, perBar);
    const boundaries = [...locators.map((l) => numberOr(l.time, 0)), ...sections.map((s) => s.start)].sort((a, b) => a - b);
    const placed = [];
    for (const { section, start, name } of sections) {
      const next = boundaries.find((time) => time > start);
      let length;
      if (typeof section.bars === 'number') length = section.bars * perBar;
      else length = next === undefined ? LAST_BARS * perBar : next - start;
      for (const clip of list(section.clips).filter(isObject)) {
        const params = { track_index: numberOr(clip.track_index, 0), clip_index: numberOr(clip.clip_index, 0), start, length };
        try {
          placed.push({ section: name, ...(await cmd('fill_arrangement', params)) });
        } catch (error) {
          placed.push({ section: name, track_index: params.track_index, clip_index: params.clip_index, error: messageOf(error) });
        }
      }
    }
    return { placed };
  },
});
