// chain_lint: every chain checked against the template's house rules,
// changing nothing.
import { defineTool } from '../framework/assistantTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { addressOf, isUtility, parametersOf } from './chainFinders.js';
import { levelMatcher } from './levelMatch.js';
import { CHECKS, readSet } from './lintChecks.js';

const ORDER = { fix: 0, look: 1, info: 2 };
const round1 = (x) => Math.round(x * 10) / 10;

// The closing Utility's gain in dB: 0 unless the last device is a switched-on Utility.
async function utilityGain(cmd, track) {
  const last = track.devices?.at(-1);
  if (!isUtility(last) || last.active === false) return 0;
  const parameters = await parametersOf(cmd, { ...addressOf(track), device_index: last.index });
  const control = parameters.find((p) => p.name === 'Output') ?? parameters.find((p) => p.name === 'Gain');
  const text = String(control?.display ?? '');
  if (/inf/i.test(text)) return -70;
  const number = Number.parseFloat(text);
  return Number.isFinite(number) ? number : 0;
}

async function levelFinding(cmd, set, { match, db, test }) {
  const names = [];
  for (const track of [...set.tracks, ...set.returns].filter((t) => test(t.name))) {
    const fader = typeof track.volume_db === 'number' ? track.volume_db : 0;
    const gain = await utilityGain(cmd, track);
    const level = round1(fader + gain);
    if (Math.abs(level - db) > 0.3) names.push(`${track.name} at ${level} dB (fader ${fader}, Utility ${gain})`);
  }
  return {
    check: `level of ${match}`, severity: 'fix', names,
    note: `The rules put ${match} at ${db} dB (fader plus closing Utility; the house way is the Utility, faders at 0 dB).`,
  };
}

const limited = (names, limit) => (names.length > limit ? [...names.slice(0, limit), `and ${names.length - limit} more`] : names);

export const makeChainLint = ({ cmd }) => defineTool({
  name: 'chain_lint',
  description: "Checks every chain against the mixing template's house rules and changes nothing: stacked duckers, musical groups that do not duck when others do, sidechained compressors left at 0% wet, prepared filters switched off, groups not ending on a closing Utility, Plexarium after the Utility, stacked limiters on Main, group limiters, and the levels the rules give (fader plus closing Utility). Findings come sorted fix, look, info.",
  input_schema: {
    type: 'object',
    properties: {
      levels: {
        type: 'array',
        description: 'the levels the rules set: match is a track name (ignoring case) or a /pattern/ (flags after the last slash, ignoring case by default)',
        items: { type: 'object', properties: { match: { type: 'string' }, db: { type: 'number' } }, required: ['match', 'db'] },
      },
      limit: { type: 'integer', description: 'names listed per finding (default 12)' },
    },
  },
  run: async (input) => {
    const limit = Math.max(1, Math.round(numberOr(input.limit, 12)));
    const levels = (Array.isArray(input.levels) ? input.levels : [])
      .filter((entry) => entry && typeof entry === 'object' && textOr(entry.match) !== '')
      .map((entry) => ({ match: entry.match, db: numberOr(entry.db, 0), test: levelMatcher(entry.match) }));
    const set = await readSet(cmd);
    const found = [];
    for (const { check, severity, find, note } of CHECKS) {
      const result = await find(cmd, set);
      found.push({ check, severity, names: result.names, note: result.note ?? note });
    }
    for (const level of levels) found.push(await levelFinding(cmd, set, level));
    const findings = found.filter((f) => f.names.length > 0)
      .sort((a, b) => ORDER[a.severity] - ORDER[b.severity])
      .map(({ check, severity, names, note }) => ({ check, severity, tracks: limited(names, limit), note }));
    const answer = { checked: set.tracks.length + set.returns.length + 1, findings };
    if (findings.length === 0) answer.note = 'Nothing to report.';
    return answer;
  },
});
