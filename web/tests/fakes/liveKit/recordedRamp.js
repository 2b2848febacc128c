// Reads back a rising ramp an automation pass recorded in the fake Live, and
// says what is wrong with it ('' when it is right): every point inside
// start..end (plus the pass's 0.25-beat tail), values never falling, and the
// last within one tick's step (slack) below the end value: the last tick in
// the range may land a float's hair past the punch-out.
export async function rampProblem(live, { track, parameter, start, end, to, slack }) {
  const lane = (await live.op('recorded_automation')).lanes.find((l) => l.track === track && l.parameter === parameter);
  if (!lane) return `nothing recorded on ${track} ${parameter}`;
  const times = lane.points.map(([time]) => time);
  const values = lane.points.map(([, value]) => value);
  if (Math.min(...times) < start || Math.max(...times) > end + 0.25) return `points outside ${start}..${end}: ${times}`;
  if (values.some((value, at) => at > 0 && value < values[at - 1])) return `values fall: ${values}`;
  const last = values.at(-1);
  if (last > to + 1e-6 || last < to - slack) return `the last value is ${last}, not within ${slack} below ${to}`;
  return '';
}
