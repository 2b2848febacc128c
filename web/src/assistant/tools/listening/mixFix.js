// mix_fix: a closed loop over the collisions Plexarium hears: cut the part
// that gives way, listen again, and keep the cut only when it helped.
import { list } from '../../../bridge/read.js';
import { mixCheck } from '../../mix/mixCheck.js';
import { BANDS } from '../../mix/readings.js';
import { freeEqBand } from '../../plexarium/freeEqBand.js';
import { listen } from '../../plexarium/listen.js';
import { withFaders } from '../../plexarium/liveFiles.js';
import { mixPicture, pictureChange, sameCollision } from '../../plexarium/picture.js';
import { pageClock } from '../shared/clock.js';
import { bandQName } from '../shared/eqPlan.js';
import { flagOr, numberOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { busOf, clamp, names, pick, restoring, same, sectionOf, startsPlayback, storeOf } from './common.js';
import { DUCK_NEXT, NO_COLLISIONS, noTrackForPart, revertReason, twoTracksForPart } from './texts.js';
import { settleSeconds } from './tryMove.js';

const blank = (issue) => String(issue).replace(/[-+]?\d+(?:\.\d+)?/g, '#');

// lo..hi Hz → {centre, q}: a bell spanning the clash.
export function cutPlan(loHz, hiHz) {
  const lo = typeof loHz === 'number' && loHz > 0 ? loHz : 200;
  const hi = Math.max(1.26 * lo, typeof hiHz === 'number' && hiHz > 0 ? hiHz : 2 * lo);
  const ratio = hi / lo;
  return { lo, hi, centre: Math.round(Math.sqrt(lo * hi)), q: Math.round(clamp(Math.sqrt(ratio) / (ratio - 1), 0.7, 4) * 10) / 10 };
}

function judge(before, after, collision, plan, other) {
  const change = pictureChange(before.picture, after.picture);
  const had = new Set(before.picture.issues.map(blank));
  const fresh = after.picture.issues.filter((issue) => !had.has(blank(issue)));
  const real = fresh.filter((issue) => !issue.includes(other) || /cancel/i.test(issue));
  const differently = fresh.filter((issue) => !real.includes(issue));
  const still = list(after.check.collisions).find((c) => sameCollision(c, collision));
  const shrunk = !still || still.severity <= 0.8 * collision.severity;
  const [near, far] = [plan.lo / 1.41, plan.hi * 1.41];
  const elsewhere = Object.fromEntries(Object.entries(change.bus?.bands_matched_db ?? {}).filter(([band, db]) => {
    const range = BANDS.find((b) => b.name === band);
    return Math.abs(db) >= 1 && range && (range.hi <= near || range.lo >= far);
  }));
  const record = {
    clash_after: still ? `severity ${collision.severity} -> ${still.severity}` : 'gone',
    issues_new: real,
    read_differently: differently,
    elsewhere_db: elsewhere,
  };
  const reason = !shrunk ? revertReason.notShrunk : real.length ? revertReason.newIssue : Object.keys(elsewhere).length ? revertReason.elsewhere : null;
  return { record, reason };
}

export const makeMixFix = (context) => defineTool({
  name: 'mix_fix',
  description: "Fix the collisions Plexarium hears, in a closed loop: for each clash the part that gives way gets a bell cut on a free EQ band, the mix is read again, and the cut stays only when the clash shrank without a new issue or a tone change elsewhere; otherwise it is taken back. It never cuts the hero, and never adds duckers blind (a duck fix is only proposed). dry_run lists the cuts without making them. Live must be playing (or pass range or play_from_bar).",
  input_schema: {
    type: 'object',
    properties: {
      max_moves: { type: 'integer', description: 'Most cuts to make, 1-8 (default 3).' },
      cut_db: { type: 'number', description: 'Each cut, -4 to -0.5 dB (default -2).' },
      dry_run: { type: 'boolean', description: 'Only propose the cuts.' },
      ...pick(['heroes', 'bus', 'range', 'play_from_bar', 'listen_seconds']),
    },
  },
  async run(input) {
    const { cmd } = context;
    const store = storeOf(context);
    const clock = context.clock ?? pageClock;
    const options = sectionOf(input);
    const bus = busOf(input);
    const heroes = names(input?.heroes);
    const cut = clamp(numberOr(input?.cut_db, -2), -4, -0.5);
    const limit = clamp(Math.round(numberOr(input?.max_moves, 3)), 1, 8);
    const dryRun = flagOr(input?.dry_run);
    const read = async () => {
      const heard = await listen(store, cmd, options, clock);
      const readings = await withFaders(cmd, heard.all, bus);
      return { section: heard.section, readings, check: mixCheck(readings, { heroes }), picture: mixPicture(heard.all, bus, heroes) };
    };
    const settle = () => (startsPlayback(options) ? undefined : clock.sleep(settleSeconds(input) * 1000));

    return restoring(cmd, async (back) => {
      let current = await read();
      const first = current;
      const tracks = list((await cmd('get_tracks', {}))?.tracks);
      const kept = [];
      const reverted = [];
      const proposals = [];
      const skipped = [];
      let cuts = 0;
      const clashes = list(first.check.collisions).filter((c) => list(c.who).length >= 2);
      for (const collision of clashes) {
        if (cuts >= limit) break;
        const who = collision.who;
        const loudness = (name) => first.readings.find((r) => r.name === name)?.lufs?.short ?? -Infinity;
        const lead = who.find((name) => heroes.some((h) => same(h, name))) ?? [...who].sort((a, b) => loudness(b) - loudness(a))[0];
        const other = who.find((name) => name !== lead);
        const range = `${collision.from}-${collision.to}`;
        const clash = `${who.join(' and ')} ${range}`;
        if (collision.fix !== 'mirror_eq') {
          proposals.push({ clash, fix: collision.fix ?? 'general', advice: collision.advice, ...(collision.fix === 'duck' ? { next: DUCK_NEXT } : {}) });
          continue;
        }
        const matches = tracks.filter((t) => same(t.name, other));
        if (matches.length !== 1) {
          skipped.push(matches.length ? twoTracksForPart(other) : noTrackForPart(other));
          continue;
        }
        const track = matches[0];
        const plan = cutPlan(collision.lo_hz, collision.hi_hz);
        const move = { clash, track: track.name, cut: `bell ${plan.centre} Hz ${cut} dB Q ${plan.q}`, why: `${lead} leads there, so ${other} gives way` };
        if (dryRun) {
          proposals.push({ ...move, fix: 'mirror_eq' });
          continue;
        }
        const band = await freeEqBand(cmd, track.index);
        const undo = back.add(`the EQ band ${band.band} on ${track.name}`, band.undo.type, band.undo.params);
        const device = { track_index: track.index, device_index: band.device };
        const parameters = list((await cmd('get_device_parameters', device))?.parameters).map((p) => p?.name);
        const n = band.band;
        const set = (parameter, to) => cmd('set_device_parameter', { ...device, parameter, ...to });
        await set(`${n} Filter Type A`, { value: 3 });
        await set(`${n} Frequency A`, { target_display: String(plan.centre) });
        await set(bandQName(parameters, n, 'A'), { target_display: String(plan.q) });
        await set(`${n} Gain A`, { value: cut });
        await set(`${n} Filter On A`, { value: 1 });
        cuts += 1;
        await settle();
        const after = await read();
        const { record, reason } = judge(current, after, collision, plan, other);
        if (!reason) {
          back.keep(undo);
          kept.push({ ...move, ...record, eq: `device ${band.device}, band ${n}` });
          current = after;
        } else {
          await back.settle(undo);
          reverted.push({ ...move, ...record, reason });
          await settle();
          current = await read();
        }
      }
      const out = { section: first.section, kept, reverted, proposals };
      if (skipped.length) out.skipped = skipped;
      out.issues_now = current.check.issues;
      if (!clashes.length) out.note = NO_COLLISIONS;
      return out;
    });
  },
});
