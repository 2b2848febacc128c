// The rows of the Generate form: a small-capitals label and its control, each
// a cell of the form's two-column grid.
import { Segmented } from '../widgets/Segmented.jsx';

export function Row({ label, children }) {
  return (
    <>
      <span className="generate__label">{label}</span>
      <div className="generate__control">{children}</div>
    </>
  );
}

// A segmented choice over {value, label} options.
export function Choice({ label, options, value, onChange, ariaLabel }) {
  return (
    <Row label={label}>
      <Segmented
        options={options.map((o) => o.label)}
        index={options.findIndex((o) => o.value === value)}
        onChange={(i) => onChange(options[i].value)}
        label={ariaLabel ?? label}
      />
    </Row>
  );
}

export const percent = (x) => `${Math.round(x * 100)}%`;

export function Slider({ label, value, onChange, min = 0, max = 1, step = 0.05, text = percent }) {
  return (
    <Row label={label}>
      <div className="generate__slider">
        <input
          type="range"
          aria-label={label}
          min={min}
          max={max}
          step={step}
          value={value}
          onChange={(event) => onChange(Number(event.target.value))}
        />
        <span className="generate__value">{text(value)}</span>
      </div>
    </Row>
  );
}
