// Targets resolved for the lanes of one call: each control moves once.

// controls: synthControls' record → {controls: per target a control or null, skipped: texts}.
export async function resolveOnce(controls, targets) {
  const moving = new Map(); // label → the target that moves it
  const found = [];
  const skipped = [];
  for (const target of targets) {
    const control = await controls.resolve(target);
    if (!control) {
      skipped.push(target);
      found.push(null);
    } else if (moving.has(control.label)) {
      skipped.push(`${target} (already moving ${control.label})`);
      found.push(null);
    } else {
      moving.set(control.label, target);
      found.push(control);
    }
  }
  return { controls: found, skipped };
}

// How Live's envelope and pass commands name the control.
export const envelopeSpec = (control) => (control.mixer
  ? { mixer: true, parameter: control.mixer }
  : { device_index: control.device_index, parameter: control.index ?? control.param });

export const configureAdvice = (setup, how) => ({ synth: setup.synth, add: [...setup.add], how });
