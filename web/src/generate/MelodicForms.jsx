// The forms of the tools that play over chords or a melody.
import { bassPatterns, leadPatterns, ornaments } from '../music/generators/index.js';
import { Dropdown } from '../widgets/Dropdown.jsx';
import { Choice, Row, Slider } from './FormControls.jsx';
import {
  arpBars, arpModes, arpOctaves, arpRates, bassRegisters, leadDoubling, leadRegisters, leadRhythmChoices, lineBars, ornamentSpeeds,
} from './generatorOptions.js';

const asChoices = (list) => list.map((p) => ({ value: p.id, label: p.label }));

function Gate({ value, onChange }) {
  return <Slider label="Gate" value={value} min={0.1} onChange={onChange} />;
}

function Feel({ settings, set }) {
  return <Slider label="Feel" value={settings.feel} onChange={(feel) => set('feel', feel)} />;
}

export function ArpForm({ settings, set, hasInput }) {
  const a = settings.arp;
  const arp = (patch) => set('arp', patch);
  return (
    <>
      <Row label="Pattern">
        <Dropdown ariaLabel="Arp pattern" value={a.mode} options={arpModes} onChange={(mode) => arp({ mode })} />
      </Row>
      <Choice label="Rate" options={arpRates} value={a.rate} onChange={(rate) => arp({ rate })} />
      <Choice label="Octaves" options={arpOctaves} value={a.octaves} onChange={(octaves) => arp({ octaves })} />
      <Gate value={a.gate} onChange={(gate) => arp({ gate })} />
      <Slider label="Swing" value={a.swing} onChange={(swing) => arp({ swing })} />
      <Slider label="Accent" value={a.accent} onChange={(accent) => arp({ accent })} />
      <Feel settings={settings} set={set} />
      {!hasInput && <Choice label="Bars" options={arpBars} value={a.bars} onChange={(bars) => arp({ bars })} />}
    </>
  );
}

function LineBars({ settings, set, hasInput }) {
  if (hasInput) return null;
  return <Choice label="Bars" options={lineBars} value={settings.lines.bars} onChange={(bars) => set('lines', { bars })} />;
}

export function LeadForm({ settings, set, hasInput }) {
  const l = settings.lead;
  const lead = (patch) => set('lead', patch);
  return (
    <>
      <Row label="Pattern">
        <Dropdown ariaLabel="Lead pattern" value={l.pattern} options={asChoices(leadPatterns)} onChange={(pattern) => lead({ pattern })} />
      </Row>
      <Choice label="Rhythm" options={leadRhythmChoices} value={l.rhythm} onChange={(rhythm) => lead({ rhythm })} />
      <Choice label="Register" options={leadRegisters} value={l.register} onChange={(register) => lead({ register })} />
      <Choice label="Double" options={leadDoubling} value={l.double} onChange={(double) => lead({ double })} />
      <Gate value={l.gate} onChange={(gate) => lead({ gate })} />
      <Feel settings={settings} set={set} />
      <LineBars settings={settings} set={set} hasInput={hasInput} />
    </>
  );
}

export function BassForm({ settings, set, hasInput }) {
  const b = settings.bass;
  const bass = (patch) => set('bass', patch);
  return (
    <>
      <Row label="Pattern">
        <Dropdown ariaLabel="Bass pattern" value={b.pattern} options={asChoices(bassPatterns)} onChange={(pattern) => bass({ pattern })} />
      </Row>
      <Choice label="Register" options={bassRegisters} value={b.register} onChange={(register) => bass({ register })} />
      <Gate value={b.gate} onChange={(gate) => bass({ gate })} />
      <Feel settings={settings} set={set} />
      <LineBars settings={settings} set={set} hasInput={hasInput} />
    </>
  );
}

export function OrnamentForm({ settings, set }) {
  const o = settings.ornament;
  const ornament = (patch) => set('ornament', patch);
  return (
    <>
      <Choice label="Ornament" options={asChoices(ornaments)} value={o.kind} onChange={(kind) => ornament({ kind })} />
      <Choice label="Speed" ariaLabel="Ornament speed" options={ornamentSpeeds} value={o.speed} onChange={(speed) => ornament({ speed })} />
      <Slider label="Amount" value={o.amount} onChange={(amount) => ornament({ amount })} />
    </>
  );
}
