// A ramp drawn as one line, stretched over the output's width.
export function envelopePath(ramp, length) {
  const values = ramp.points.map(([, v]) => v);
  const lowest = Math.min(...values);
  const highest = Math.max(...values);
  return ramp.points.map(([beat, value]) => {
    const x = (beat / Math.max(0.000001, length)) * 600;
    const y = 60 - ((value - lowest) / Math.max(0.000000001, highest - lowest)) * 56;
    return `${x},${y}`;
  }).join(' ');
}

export function EnvelopePreview({ ramp, length }) {
  return (
    <svg className="envelope" role="img" aria-label="Envelope preview" viewBox="0 0 600 64" preserveAspectRatio="none">
      <polyline className="envelope__line" points={envelopePath(ramp, length)} fill="none" vectorEffect="non-scaling-stroke" />
    </svg>
  );
}
