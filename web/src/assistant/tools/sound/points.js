// Automation points {time, value} as the sound tools build them: a point
// within 1e-6 beat of the one before replaces its value; both rounded to 4
// decimals at the end.
export const round = (x, places) => {
  const scale = 10 ** places;
  return Math.round(x * scale) / scale;
};

export function pointList(start = -Infinity, end = Infinity) {
  const points = [];
  return {
    points,
    last: () => points.at(-1),
    add(time, value) {
      if (time < start - 1e-9 || time > end + 1e-9) return;
      const last = points.at(-1);
      if (last && Math.abs(time - last.time) < 1e-6) last.value = value;
      else points.push({ time, value });
    },
    done: () => points.map((p) => ({ time: round(p.time, 4), value: round(p.value, 4) })),
  };
}
