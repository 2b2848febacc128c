import { describe, expect, it } from 'vitest';
import { fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeChainLint } from './chainLint.js';
import { levelMatcher, nestsRepeats, unusablePattern } from './levelMatch.js';

const TEMPLATE_FINDINGS = [
  ['stacked duckers', 'fix', ['Bass: Compressor + Kickstart 2']],
  ['groups without a ducker', 'look', ['Keys', 'Vox', 'Pads']],
  ['prepared filters switched off', 'look', ['Keys (EQ Eight)', 'Reverb (Tone Rack)']],
  ['no closing Utility', 'look', ['Keys']],
  ['limiters stacked on Main', 'look', ['Main: Limiter + Pro-L 2']],
  ['ducker at 0% wet', 'info', ['Piano (Compressor)']],
  ['Plexarium after the closing Utility', 'info', ['Lead Vox']],
  ['group limiter', 'info', ['Vox']],
];

describe('chain_lint on the template set', () => {
  const at = fakeLiveSuite('template.json');
  const lint = (input = {}) => makeChainLint({ cmd: at.cmd }).run(input);

  it('finds one of each, in severity order, and changes nothing', async () => {
    const before = (await at.live.op('journal')).journal.length;
    const result = await lint();
    expect(result.checked).toBe(14 + 2 + 1);
    expect(result.findings.map((f) => [f.check, f.severity, f.tracks])).toEqual(TEMPLATE_FINDINGS);
    expect(result.findings[1].note).toBe('1 group(s) duck (Bass) but these musical groups do not: intended, or a ducker switched off?');
    expect(result).not.toHaveProperty('note');
    expect((await at.live.op('journal')).journal.length).toBe(before);
  });

  it('lists at most limit names per finding', async () => {
    const result = await lint({ limit: 2 });
    expect(result.findings[1].tracks).toEqual(['Keys', 'Vox', 'and 1 more']);
  });

  it('checks levels by a pattern, ignoring case by default, and by a whole name', async () => {
    const result = await lint({ levels: [{ match: '/^kick/', db: -6 }, { match: 'Kick', db: -6 }, { match: '/^kick/', db: -10 }] });
    const levels = result.findings.filter((f) => f.check.startsWith('level of'));
    expect(levels.map((f) => [f.check, f.tracks])).toEqual([
      ['level of /^kick/', ['Kick at 0 dB (fader 0, Utility 0)', 'KICK Top at -10 dB (fader -8, Utility -2)']],
      ['level of Kick', ['Kick at 0 dB (fader 0, Utility 0)']],
      ['level of /^kick/', ['Kick at 0 dB (fader 0, Utility 0)']],
    ]);
    expect(levels[0]).toMatchObject({ severity: 'fix', note: 'The rules put /^kick/ at -6 dB (fader plus closing Utility; the house way is the Utility, faders at 0 dB).' });
    expect(result.findings[0].check).toBe('stacked duckers');
    const cased = await lint({ levels: [{ match: '/^kick/u', db: -6 }] });
    expect(cased.findings.some((f) => f.check.startsWith('level of'))).toBe(false);
  });

  it('refuses a pattern it cannot use before reading the set', async () => {
    for (const match of ['/(a+)+$/', '/([a-z]*)*x/', '/(?:ab{2,})+/', '/[/', '/kick/g', `/${'a'.repeat(100)}/`]) {
      at.sent.length = 0;
      const started = performance.now();
      await expect(lint({ levels: [{ match, db: 0 }] })).rejects.toThrow(unusablePattern(match));
      expect(performance.now() - started).toBeLessThan(1000);
      expect(at.sent).toEqual([]);
    }
  });
});

describe('chain_lint on a clean set', () => {
  const at = fakeLiveSuite('chain_clean.json');
  it('has nothing to report', async () => {
    expect(await makeChainLint({ cmd: at.cmd }).run({})).toEqual({ checked: 5, findings: [], note: 'Nothing to report.' });
  });
});

describe('level patterns', () => {
  it.each([
    ['(a+)+', true], ['(a*)*', true], ['((a+)b)+', true], ['(a{2,})*', true], ['(?:x+y)+?', true],
    ['(a|b)+', false], ['(a+)?', false], ['a+b+', false], ['(ab){3}', false], ['[(a+)+]', false], ['\\(a+\\)+', false],
  ])('%s nests repeats: %s', (source, nested) => {
    expect(nestsRepeats(source)).toBe(nested);
  });

  it('matches a plain name whole and ignoring case', () => {
    const kick = levelMatcher('Kick');
    expect([kick('kick'), kick(' KICK '), kick('Kick Top')]).toEqual([true, true, false]);
    expect(levelMatcher('/top$/')('KICK Top')).toBe(true);
  });
});
