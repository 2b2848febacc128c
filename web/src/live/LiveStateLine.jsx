import { stateText } from './liveTexts.js';

export function LiveStateLine({ status }) {
  return (
    <p className={`live__state${status?.connected ? ' live__state--on' : ''}`} role="status">
      <span className="live__dot" aria-hidden="true" />
      {stateText(status)}
    </p>
  );
}
