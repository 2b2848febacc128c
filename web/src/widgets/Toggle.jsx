export function Toggle({ label, value, onChange, warn = false, title }) {
  const className = `toggle${value ? ' toggle--on' : ''}${warn ? ' toggle--warn' : ''}`;
  return (
    <button type="button" className={className} aria-pressed={value} title={title} onClick={() => onChange(!value)}>
      <span className="toggle__dot" aria-hidden="true" />
      {label}
    </button>
  );
}
