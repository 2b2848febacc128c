import { describe, expect, it } from 'vitest';
import { assistantProfile, SUBSCRIPTION_NOTE } from './profile.js';
import { contextLine } from './contextLine.js';
import { SYSTEM_PROMPT } from './systemPrompt.js';

describe('the Assistant profile', () => {
  it('puts the prompt\'s four parts in order, the Next rule last and the context after', () => {
    const text = assistantProfile.system(assistantProfile.name, 'CONTEXT');
    const lines = text.split('\n');
    expect(lines[0]).toMatch(/^You are the Tessiva Assistant, the authoring companion/);
    expect(lines[1]).toMatch(/^Set-wide changes are yours to make when asked/);
    expect(lines[2]).toMatch(/^Listening: when Plexarium is on the tracks.*never fix it down\. If no Plexarium is publishing, say so/);
    expect(lines[3]).toBe('Rules:');
    expect(lines.slice(4, -1).every((line) => line.startsWith('- '))).toBe(true);
    expect(lines[5]).toMatch(/^- When the user says "here" or "this", call get_selection/);
    expect(lines.at(-2)).toMatch(/^- End every reply with one last line, exactly: "Next: <first> \| <second> \| <third>", two or three things/);
    expect(lines.at(-1)).toBe('CONTEXT');
    expect(text).toBe(`${SYSTEM_PROMPT}\nCONTEXT`);
  });

  it('offers the page\'s tools, keeps write records, and carries the subscription note', () => {
    const names = assistantProfile.tools().map((t) => t.name);
    expect(names.slice(0, 3)).toEqual(['get_set', 'get_selection', 'get_clip_notes']);
    expect(names).toHaveLength(75 + 3 + 1 + 13); // the core tools, the chain tools, in_range, the sibling tools
    assistantProfile.around.start('write_clip');
    expect(assistantProfile.around.finish()).toEqual([]);
    expect(assistantProfile.subscriptionNote).toBe(SUBSCRIPTION_NOTE);
    expect(SUBSCRIPTION_NOTE).toMatch(/^You are running through Claude Code.*use the undo tool to take a write back\.$/);
  });
});

describe('the context line', () => {
  it.each([
    [{ key: 9, scaleId: 'minor' }, null, 'The Harmony card is set to A natural minor (key 9, scale "minor").'],
    [{ key: 2, scaleId: 'dorian' }, { index: 13, source: 'heard on this track' },
      'The Harmony card is set to D dorian (key 2, scale "dorian"); the key detector says C# minor (heard on this track).'],
    [{ key: 10, scaleId: 'major' }, { index: 3, source: 'heard on this track' },
      'The Harmony card is set to A# major (key 10, scale "major"); the key detector says D# major (heard on this track).'],
  ])('%j with %j', (working, detected, want) => {
    expect(contextLine(working, detected)).toBe(want);
  });
});
