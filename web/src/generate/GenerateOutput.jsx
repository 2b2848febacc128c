// The Generate tab's output: the clip preview of the item, its envelope when
// it has only that, or why there is nothing to show.
import { ClipPreview } from '../widgets/ClipPreview.jsx';
import { EnvelopePreview } from './EnvelopePreview.jsx';
import { drumKinds } from './generatorOptions.js';

const VOICE_NAMES = [
  ['kick', 'Kick'], ['snare', 'Snare'], ['hatClosed', 'Hat'], ['hatOpen', 'Open hat'], ['tomHigh', 'Tom hi'],
  ['tomMid', 'Tom mid'], ['tomLow', 'Tom lo'], ['crash', 'Crash'], ['clap', 'Clap'], ['ride', 'Ride'],
];

// Lane names by note; the first voice on a note names it.
export function kitLanes(kit) {
  const lanes = {};
  for (const [voice, name] of VOICE_NAMES) {
    const note = kit[voice];
    if (note !== undefined && lanes[note] === undefined) lanes[note] = name;
  }
  return lanes;
}

export function itemMarks(kind, settings, beatsPerBar) {
  if (kind === 'fill' && settings.fill.crashOut) return [{ beat: settings.fill.bars * beatsPerBar, label: 'crash' }];
  if (kind === 'break') return [{ beat: settings.break.bars * beatsPerBar, label: 'back in' }];
  return [];
}

export function GenerateOutput({ kind, item, settings, beatsPerBar, kit, heard }) {
  if (item.notes.length > 0) {
    const drums = drumKinds.has(kind);
    return (
      <div className="generate__output">
        <ClipPreview
          notes={item.notes}
          length={item.length}
          beatsPerBar={beatsPerBar}
          height={80}
          label={item.name}
          keys={!drums}
          padColumn={drums}
          lanes={drums ? kitLanes(kit) : undefined}
          marks={itemMarks(kind, settings, beatsPerBar)}
          playhead={heard && heard.notes === item.notes ? heard : null}
        />
      </div>
    );
  }
  const ramp = item.ramps?.[0]?.ramp;
  if (ramp) return <div className="generate__output"><EnvelopePreview ramp={ramp} length={item.length} /></div>;
  return (
    <div className="generate__output">
      <div className="generate__empty">{kind === 'smooth' ? 'Choose a device for the envelope to land on.' : 'Nothing to write yet.'}</div>
    </div>
  );
}
