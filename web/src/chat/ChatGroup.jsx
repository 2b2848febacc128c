// One ask with what answered it: the producer's bubble, the replies, the
// cards of the clips the turn wrote, its steps and the turn's meta row.
import { useEffect, useState } from 'react';
import { Markdown } from '../widgets/Markdown.jsx';
import { nextLine } from './nextLine.js';
import { StepList } from './StepList.jsx';

function MetaRow({ replies, meta }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return undefined;
    const timer = setTimeout(() => setCopied(false), 2000);
    return () => clearTimeout(timer);
  }, [copied]);
  const copy = () => {
    const text = replies.map((reply) => nextLine(reply.text).body).join('\n\n');
    Promise.resolve(navigator.clipboard?.writeText(text)).then(() => setCopied(true), () => {});
  };
  return (
    <div className="chat-meta">
      <button type="button" className="chat-meta__copy" aria-label={copied ? 'Copied' : 'Copy reply'} onClick={copy}>
        {copied ? 'Copied' : 'Copy'}
      </button>
      <span className="chat-meta__text">{meta}</span>
    </div>
  );
}

export function ChatGroup({ group, name, live, cards, renderCard }) {
  const { ask, replies, steps } = group;
  const stepsFirst = live && replies.length === 0;
  const last = replies[replies.length - 1];
  const meta = last?.meta ? <MetaRow replies={replies} meta={last.meta} /> : null;
  const steplist = steps.length > 0 ? <StepList steps={steps} live={live} /> : null;
  return (
    <section className="chat-group">
      {ask && <div className="chat-bubble">{ask.text}</div>}
      {stepsFirst && steplist}
      {replies.map((reply, i) => (
        <div className="chat-reply" key={i}>
          {i === 0 && <div className="chat-reply__who">{name}</div>}
          <Markdown text={nextLine(reply.text).body} />
        </div>
      ))}
      {cards.length === 0 && meta}
      {renderCard && cards.map((card) => <div className="chat-card" key={card.w0.id}>{renderCard(card)}</div>)}
      {!stepsFirst && steplist}
      {cards.length > 0 && meta}
    </section>
  );
}
