// The forms of the drum tools.
import { Toggle } from '../widgets/Toggle.jsx';
import { Choice, Row, Slider } from './FormControls.jsx';
import { breakKeeps, drumBars, fillLengths, fillVoices, hatOpenEvery, hatStyles, reentryFills } from './generatorOptions.js';

export function HatsForm({ settings, set }) {
  const h = settings.hats;
  const hats = (patch) => set('hats', patch);
  return (
    <>
      <Choice label="Style" ariaLabel="Hat style" options={hatStyles} value={h.style} onChange={(style) => hats({ style })} />
      <Slider label="Swing" value={h.swing} onChange={(swing) => hats({ swing })} />
      <Slider label="Movement" value={h.movement} onChange={(movement) => hats({ movement })} />
      <Choice label="Open hat" options={hatOpenEvery} value={h.openEvery} onChange={(openEvery) => hats({ openEvery })} />
      <Choice label="Bars" options={drumBars} value={h.bars} onChange={(bars) => hats({ bars })} />
    </>
  );
}

export function FillForm({ settings, set }) {
  const f = settings.fill;
  const fill = (patch) => set('fill', patch);
  return (
    <>
      <Choice label="Length" options={fillLengths} value={f.bars} onChange={(bars) => fill({ bars })} />
      <Choice label="Voice" options={fillVoices} value={f.voice} onChange={(voice) => fill({ voice })} />
      <Slider label="Intensity" value={f.intensity} min={0.1} onChange={(intensity) => fill({ intensity })} />
      <Row label="Ending">
        <Toggle label="Crash out" value={f.crashOut} onChange={(crashOut) => fill({ crashOut })} />
      </Row>
    </>
  );
}

export function BreakForm({ settings, set }) {
  const b = settings.break;
  const brk = (patch) => set('break', patch);
  return (
    <>
      <Choice label="Bars" options={drumBars} value={b.bars} onChange={(bars) => brk({ bars })} />
      <Choice label="Keep" options={breakKeeps} value={b.keep} onChange={(keep) => brk({ keep })} />
      <Choice label="Re-entry" ariaLabel="Re-entry fill" options={reentryFills} value={b.reentry} onChange={(reentry) => brk({ reentry })} />
    </>
  );
}
