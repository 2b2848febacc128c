// A script too old for a command answers in one of these ways.
export function isOlderScriptError(error) {
  const message = error instanceof Error ? error.message : String(error);
  return message.includes('Unknown command') || message.includes('these tools need');
}
