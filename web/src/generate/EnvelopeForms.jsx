// The forms of the tools that move a device parameter.
import { noteName } from '../music/notes.js';
import { Dropdown } from '../widgets/Dropdown.jsx';
import { Choice, Row, Slider } from './FormControls.jsx';
import { NO_DEVICE, riserBars } from './generatorOptions.js';
import { sliderText } from './smoothParameter.js';

const deviceChoices = (devices) => [{ value: NO_DEVICE, label: 'No device' }, ...devices.map((d) => ({ value: d.index, label: d.name }))];

export function RiserForm({ settings, set, devices }) {
  const r = settings.riser;
  const riser = (patch) => set('riser', patch);
  return (
    <>
      <Choice label="Bars" options={riserBars} value={r.bars} onChange={(bars) => riser({ bars })} />
      <Slider label="Pitch" value={r.pitch} min={36} max={84} step={1} text={noteName} onChange={(pitch) => riser({ pitch })} />
      <Row label="Sweep">
        <Dropdown ariaLabel="Device to sweep" value={r.device} options={deviceChoices(devices)} onChange={(device) => riser({ device })} />
      </Row>
    </>
  );
}

const beats = (n) => `${n} beats`;

export function SmoothForm({ settings, set, devices, parameters, display }) {
  const m = settings.smooth;
  const smooth = (patch) => set('smooth', patch);
  const shown = (s) => sliderText(s, display);
  return (
    <>
      <Row label="Device">
        <Dropdown ariaLabel="Device" value={m.device} options={deviceChoices(devices)} onChange={(device) => smooth({ device })} />
      </Row>
      <Row label="Parameter">
        {parameters.length > 0 ? (
          <Dropdown
            ariaLabel="Parameter"
            value={m.parameter}
            options={parameters.map((p) => ({ value: p.name, label: p.name }))}
            onChange={(parameter) => smooth({ parameter })}
          />
        ) : (
          <input
            className="generate__text"
            type="text"
            aria-label="Parameter name"
            spellCheck={false}
            value={m.parameter}
            onChange={(event) => smooth({ parameter: event.target.value })}
          />
        )}
      </Row>
      <Slider label="From" value={m.from} step={0.01} text={shown} onChange={(from) => smooth({ from })} />
      <Slider label="To" value={m.to} step={0.01} text={shown} onChange={(to) => smooth({ to })} />
      <Slider label="Before" value={m.before} min={0} max={16} step={1} text={beats} onChange={(before) => smooth({ before })} />
      <Slider label="After" value={m.after} min={0} max={16} step={1} text={beats} onChange={(after) => smooth({ after })} />
    </>
  );
}
