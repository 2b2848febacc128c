// Where an arrow, Home or End key moves the focus in a row of buttons
// (wrapping at both ends); undefined for any other key. Up and Down count too
// where the group is also read as a column.
export function nextIndex(key, at, count, { upDown = false } = {}) {
  const forward = key === 'ArrowRight' || (upDown && key === 'ArrowDown');
  const back = key === 'ArrowLeft' || (upDown && key === 'ArrowUp');
  if (forward) return (at + 1) % count;
  if (back) return (at - 1 + count) % count;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  return undefined;
}
