// The header's glance at the Live link: connected, installed but silent, or
// not set up (also while no status has arrived).
function pillLook(status) {
  if (status?.connected) {
    return {
      extra: ' pill--on',
      text: status.liveVersion ? `Live ${status.liveVersion}` : 'Live',
      title: 'Connected to Ableton Live. Click for details.',
    };
  }
  if (status?.installed) {
    return { extra: ' pill--waiting', text: 'Live', title: 'Script installed; Live is not answering. Click to test.' };
  }
  return { extra: '', text: 'Live', title: 'Ableton Live link: set up' };
}

export function LivePill({ status, onClick }) {
  const look = pillLook(status);
  return (
    <button type="button" className={`pill live-pill${look.extra}`} aria-haspopup="dialog" title={look.title} onClick={onClick}>
      <span className="live-pill__dot" aria-hidden="true" />
      {look.text}
    </button>
  );
}
