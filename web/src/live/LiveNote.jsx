// One line of outcome under a step: plain, a success or an error.
export function LiveNote({ tone, children }) {
  return <p className={`live__note${tone ? ` live__note--${tone}` : ''}`} aria-live="polite">{children}</p>;
}
