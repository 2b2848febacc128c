// Automation shapes as breakpoints in beats.
const SHORT = 0.01;

const EASES = { ramp: (h) => h, s_curve: (h) => h * h * (3 - 2 * h) };

export function shapePoints(shape, from, to, start, end, steps = 16) {
  if (shape === 'throw' || shape === 'cut') {
    return [
      { time: Math.max(0, start - SHORT), value: from }, { time: start, value: to },
      { time: end - SHORT, value: to }, { time: end, value: from },
    ];
  }
  const ease = EASES[shape] ?? EASES.ramp;
  const span = Math.max(0.0625, end - start);
  const points = [];
  for (let k = 0; k <= steps; k += 1) {
    const h = k / steps;
    points.push({ time: start + span * h, value: from + (to - from) * ease(h) });
  }
  return points;
}
