// The Assistant tab: the chat view with the Assistant's profile, texts,
// write cards and the "In your set" panel.
import { useCallback } from 'react';
import { ChatView } from '../../chat/ChatView.jsx';
import { seedWriteIds } from '../tools/index.js';
import { demoChat } from './demoChat.js';
import { runAssistantTab } from './profile.js';
import { SetPanel } from './SetPanel.jsx';
import {
  CHAT_FILE, CHAT_NAME, FOLLOW_UPS, INTRO, NO_SLOT, SCOPE_TITLE, STARTERS, STOPPED, isDone, placeholder,
} from './tabTexts.js';
import { WriteCard } from './WriteCard.jsx';

// Every write a restored chat holds, in its steps and its changed cards.
function writesOfChat(saved) {
  const steps = (saved.messages ?? []).flatMap((m) => (Array.isArray(m?.writes) ? m.writes : []));
  return [...steps, ...Object.values(saved.cards ?? {})];
}

export function AssistantTab({ settings, context, onWrote, onSetup, demo, set, targetLabel, workingKey, onHear }) {
  const restored = useCallback((saved) => seedWriteIds(writesOfChat(saved)), []);
  const renderCard = useCallback((card) => (
    <WriteCard write={card.now} removed={card.w0} note={card.note} set={set} onHear={onHear} onChange={card.change} />
  ), [set, onHear]);
  const renderSide = useCallback((cards, who) => (
    <SetPanel set={set} targetLabel={targetLabel} workingKey={workingKey} written={cards.map((card) => card.now)} who={who} />
  ), [set, targetLabel, workingKey]);
  return (
    <ChatView
      name={CHAT_NAME}
      chatFile={CHAT_FILE}
      settings={settings}
      context={context}
      runTurn={runAssistantTab}
      onWrote={onWrote}
      onSetup={onSetup}
      demo={demo ? demoChat : undefined}
      intro={INTRO}
      suggestions={STARTERS}
      followUps={FOLLOW_UPS}
      placeholder={placeholder}
      scope={{ label: targetLabel || NO_SLOT, title: SCOPE_TITLE }}
      stoppedText={STOPPED}
      isDone={isDone}
      renderCard={renderCard}
      renderSide={renderSide}
      onRestore={restored}
    />
  );
}

export default AssistantTab;
