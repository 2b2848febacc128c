// Which device parameter Smooth moves, and how its sliders read.

// The chosen one while Live lists it; else a frequency or cutoff, else the first.
export function chooseParameter(parameters, current) {
  if (parameters.length === 0 || parameters.some((p) => p.name === current)) return current;
  return (parameters.find((p) => /freq|cutoff/i.test(p.name)) ?? parameters[0]).name;
}

// The 21 raw values whose display texts label the sliders.
export function displayValues({ min, max }) {
  return Array.from({ length: 21 }, (_, i) => min + (i / 20) * (max - min));
}

export function sliderText(s, display) {
  const text = display?.[Math.round(s * 20)];
  return typeof text === 'string' ? text : `${Math.round(s * 100)}%`;
}
