// The chat as it is shown: each producer message opens a group holding its
// replies and the turn's tool steps.
export function groupMessages(messages) {
  const groups = [];
  messages.forEach((message, index) => {
    if (message.role === 'user' || groups.length === 0) {
      groups.push({ key: index, ask: message.role === 'user' ? message : null, replies: [], steps: [] });
      if (message.role === 'user') return;
    }
    const group = groups[groups.length - 1];
    (message.role === 'tool' ? group.steps : group.replies).push(message);
  });
  return groups;
}

export const writesOf = (group) => group.steps.flatMap((step) => (Array.isArray(step.writes) ? step.writes : []));
