import { barBeatPhase } from '../bridge/meters.js';
import { useMeters } from '../bridge/stores.js';

export function tempoText(bpm) {
  return Number.isInteger(bpm) ? String(bpm) : bpm.toFixed(1);
}

export function transportLook(meters) {
  const { transport } = meters;
  if (!(transport.bpm > 0)) return { text: 'no clock', title: 'No transport from the host', dot: 0.3 };
  const { bar, beat, phase } = barBeatPhase(meters);
  return {
    text: `${tempoText(transport.bpm)} BPM · bar ${bar}.${beat}`,
    title: transport.playing ? 'Host transport' : 'Host transport stopped',
    dot: transport.playing ? 1 - 0.8 * phase : 0.3,
  };
}

export function TransportReadout() {
  const look = transportLook(useMeters());
  return (
    <div className="transport" title={look.title}>
      <span className="transport__dot" style={{ opacity: look.dot }} aria-hidden="true" />
      <span className="transport__text">{look.text}</span>
    </div>
  );
}
