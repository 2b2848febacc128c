// The Generate tab: nine tools that write a part from the target slot's clip,
// the Harmony progression or the working key, previewed before it is heard
// or written.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { beatsPerBarOf, trackOf } from '../liveOps/setModel.js';
import { anotherTake } from './anotherTake.js';
import { buildGenerateItem, clipChords, sourceNotes } from './buildItem.js';
import { BreakForm, FillForm, HatsForm } from './DrumForms.jsx';
import { RiserForm, SmoothForm } from './EnvelopeForms.jsx';
import { GenerateOutput } from './GenerateOutput.jsx';
import { GenerateToolbar } from './GenerateToolbar.jsx';
import { aboutText, formHint, infoText } from './generateTexts.js';
import { defaultSettings, generatorKinds, isGeneratorKind, labelOf, NO_DEVICE } from './generatorOptions.js';
import { ArpForm, BassForm, LeadForm, OrnamentForm } from './MelodicForms.jsx';
import { chooseParameter } from './smoothParameter.js';
import { useTargetReads } from './useTargetReads.js';

const NONE = Object.freeze([]);

const forms = {
  arp: ArpForm, lead: LeadForm, bass: BassForm, ornament: OrnamentForm,
  hats: HatsForm, fill: FillForm, break: BreakForm, riser: RiserForm, smooth: SmoothForm,
};

// A device chosen on another track counts as none on this one.
const onTrack = (index, devices) => (devices.some((d) => d.index === index) ? index : NO_DEVICE);

function withDevices(settings, riserDevice, smoothDevice) {
  const riser = settings.riser.device === riserDevice ? settings.riser : { ...settings.riser, device: riserDevice };
  const smooth = settings.smooth.device === smoothDevice ? settings.smooth : { ...settings.smooth, device: smoothDevice };
  return riser === settings.riser && smooth === settings.smooth ? settings : { ...settings, riser, smooth };
}

export function GeneratePanel({
  initialKind, set, target, source, sourceName, sourceLength = 0, held = NONE, onWrite, canWrite, busy, hearing, heard, onHear, onStop,
  scale, destination, progression = null, request = null,
}) {
  const [kind, setKind] = useState(() => (isGeneratorKind(initialKind) ? initialKind : 'arp'));
  const [settings, setSettings] = useState(defaultSettings);

  // Each "Next" chip press is a new request, told apart by its time.
  const requestedKind = request?.kind;
  const requestedAt = request?.n;
  useEffect(() => {
    if (isGeneratorKind(requestedKind)) setKind(requestedKind);
  }, [requestedKind, requestedAt]);

  const change = useCallback((group, patch) => {
    setSettings((s) => ({ ...s, [group]: typeof patch === 'object' ? { ...s[group], ...patch } : patch }));
  }, []);
  const onParameters = useCallback((parameters) => {
    setSettings((s) => ({ ...s, smooth: { ...s.smooth, parameter: chooseParameter(parameters, s.smooth.parameter) } }));
  }, []);

  const track = target ? trackOf(set, target.track) : null;
  const devices = track?.devices ?? NONE;
  const reads = useTargetReads({ set, target, smoothDevice: settings.smooth.device, parameter: settings.smooth.parameter, onParameters });
  const bpb = beatsPerBarOf(set);
  // Keyed by the device indices, not the device records, which every read of
  // the set makes anew: the item, and a playhead following it, stay put.
  const riserDevice = onTrack(settings.riser.device, devices);
  const smoothDevice = onTrack(settings.smooth.device, devices);
  const effective = useMemo(() => withDevices(settings, riserDevice, smoothDevice), [settings, riserDevice, smoothDevice]);

  const inputs = useMemo(() => ({
    source: source?.length ? { notes: source, name: sourceName ?? '', length: sourceLength } : null,
    progression, held, scale, beatsPerBar: bpb, kit: reads.kit, parameters: reads.parameters,
  }), [source, sourceName, sourceLength, progression, held, scale, bpb, reads.kit, reads.parameters]);
  const item = useMemo(() => buildGenerateItem(kind, effective, inputs), [kind, effective, inputs]);

  const hasSource = sourceNotes(inputs) !== null;
  // Lead and Bass follow a clip only for the chords it holds.
  const chordless = useMemo(() => hasSource && clipChords(inputs) === null, [hasSource, inputs]);
  const lines = kind === 'lead' || kind === 'bass';
  const about = aboutText(kind, {
    source: inputs.source, chordless: lines && chordless, progression: hasSource && !(lines && chordless) ? null : progression, held, scale, item, kit: reads.kitInfo,
  });
  const hint = formHint(kind, settings);
  const Form = forms[kind];

  return (
    <div className="generate">
      <GenerateToolbar
        kind={kind}
        onKind={setKind}
        shift={settings.shift}
        onShift={(patch) => change('shift', patch)}
        onAnotherTake={() => setSettings((s) => anotherTake(kind, s))}
        item={item}
        info={infoText(item, bpb, destination)}
        canWrite={canWrite}
        busy={busy}
        hearing={hearing}
        onHear={() => onHear(item.notes, item.length)}
        onStop={onStop}
        onWrite={(play) => onWrite(item, play)}
      />
      <p className="generate__about">{about}</p>
      <div className="generate__form" role="group" aria-label={`${labelOf(generatorKinds, kind)} settings`}>
        <Form
          settings={effective}
          set={change}
          hasInput={hasSource || progression !== null}
          devices={devices}
          parameters={reads.parameters}
          display={reads.display}
        />
        {hint && <p className="generate__hint">{hint}</p>}
      </div>
      <GenerateOutput kind={kind} item={item} settings={effective} beatsPerBar={bpb} kit={reads.kit} heard={heard} />
    </div>
  );
}
