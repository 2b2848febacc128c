// How the chat writes tool names, durations, token counts and a turn's meta.
export const toolLabel = (name) => {
  const text = String(name ?? '').replace(/_/g, ' ');
  return text.charAt(0).toUpperCase() + text.slice(1);
};

const twoDigits = (n) => String(n).padStart(2, '0');

export function formatDuration(ms) {
  if (ms < 1000) return `${Math.floor(ms)} ms`;
  if (ms < 60_000) return `${(ms / 1000).toFixed(1)}s`;
  const seconds = Math.floor(ms / 1000);
  return `${Math.floor(seconds / 60)}m ${twoDigits(seconds % 60)}s`;
}

export const formatTokens = (n) => (n >= 1000 ? `${(n / 1000).toFixed(1)}k` : String(n));

// The thinking row's clock.
export function formatElapsed(ms) {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return seconds < 60 ? `${seconds}s` : `${Math.floor(seconds / 60)}:${twoDigits(seconds % 60)}`;
}

export function turnMeta(label, ms, usage) {
  const tokens = usage && (usage.input > 0 || usage.output > 0)
    ? `${formatTokens(usage.input)} in / ${formatTokens(usage.output)} out`
    : '';
  return [label, formatDuration(ms), tokens].filter(Boolean).join(' · ');
}
