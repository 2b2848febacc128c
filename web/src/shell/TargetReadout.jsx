// Where clips go; it follows Live's selection and cannot be clicked.
export function TargetReadout({ label, destination }) {
  return (
    <div className="target" title={`Clips are written to ${destination}. Select a slot in Live to change it.`}>
      <span className="target__to">To</span>
      <span className="target__label">{label || 'no slot'}</span>
    </div>
  );
}
